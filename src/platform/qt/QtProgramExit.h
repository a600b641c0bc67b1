// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ProgramExit.h"

namespace korvanel {

class QtSettingsStore;

class QtProgramExit final : public ProgramExit {
  public:
    explicit QtProgramExit(QtSettingsStore& settings) : settings_(settings) {}

  protected:
    // Syncs the settings and flushes all output, then ends the process without running static
    // destructors or exit handlers.
    [[noreturn]] void end() override;

  private:
    // Held by reference, so the settings store must outlive this object.
    QtSettingsStore& settings_;
};

} // namespace korvanel
