// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace korvanel {

// The date and time of the system and the machine's name, for records kept beyond one run.
class WallClock {
  public:
    virtual ~WallClock() = default;
    // Now in ISO 8601 with milliseconds and the zone's offset: "2026-12-12T23:41:07.512+01:00".
    virtual std::string isoTime() const = 0;
    virtual std::string hostName() const = 0;
};

} // namespace korvanel
