// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulator/SimulatedLink.h"

namespace korvanel {

bool SimulatedLink::setCommPort(int port) {
    // Refused while open; only 1 to 255 pass, so 0 or 256 leaves commPort_ unchanged.
    if (open_ || port < 1 || port > 255) {
        return false;
    }
    commPort_ = port;
    return true;
}

bool SimulatedLink::setPortOpen(bool open) {
    // Closing is never refused; opening fails if the port is already open or setOpenFails is on.
    if (open && (open_ || openFails_)) {
        return false;
    }
    open_ = open;
    simulator_.connect(open);
    return true;
}

void SimulatedLink::output(std::uint8_t byte) {
    if (reachable()) {
        simulator_.hostOutput(byte);
    }
}

} // namespace korvanel
