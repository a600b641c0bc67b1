// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/PartSelection.h"
#include "platform/SettingsStore.h"

namespace korvanel {

// The part selection as it outlasts the run: the family in front, each family's list position
// and the X suffix box, stored with the program's other properties.
class SelectionMemory {
  public:
    explicit SelectionMemory(SettingsStore& settings) : settings_(settings) {}

    // Sets the selection to what the settings hold.
    void restore(PartSelection& selection) const;
    void save(const PartSelection& selection);

  private:
    SettingsStore& settings_;
};

} // namespace korvanel
