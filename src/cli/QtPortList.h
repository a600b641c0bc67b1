#pragma once

#include "cli/Listings.h"

#include <vector>

namespace korvanel::cli {

// The serial ports the system reports now.
std::vector<SerialPortDescription> availableSerialPorts();

} // namespace korvanel::cli
