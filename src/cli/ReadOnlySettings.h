// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SettingsStore.h"

namespace korvanel::cli {

// The window's settings as the command line sees them: it reads the COM mapping and the
// stored port, and never writes, whatever code below it tries.
class ReadOnlySettings final : public SettingsStore {
  public:
    explicit ReadOnlySettings(const SettingsStore& source) : source_(source) {}

    std::string get(const std::string& application, const std::string& section,
                    const std::string& key, const std::string& fallback) const override {
        return source_.get(application, section, key, fallback);
    }
    bool save(const std::string&, const std::string&, const std::string&,
              const std::string&) override {
        return false;
    }

  private:
    const SettingsStore& source_;
};

} // namespace korvanel::cli
