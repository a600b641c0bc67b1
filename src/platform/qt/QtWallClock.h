// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WallClock.h"

namespace korvanel {

// Local time as ISO text with milliseconds and UTC offset, plus the machine's host name.
class QtWallClock final : public WallClock {
  public:
    std::string isoTime() const override;
    std::string hostName() const override;
};

} // namespace korvanel
