// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/BinaryFile.h"
#include "simulator/ProgrammerSimulator.h"

#include <string>

namespace korvanel::cli {

// The simulated chips kept in a file between runs, so that one run may program and the next
// verify. A file that does not exist yet stands for erased chips.

// Fills the simulator's memories from the file; the reason it cannot, or empty.
std::string loadSimulatorState(ProgrammerSimulator& simulator, BinaryFile& files,
                               const std::string& path);

// Replaces the file in one step; the reason it cannot, or empty.
std::string saveSimulatorState(ProgrammerSimulator& simulator, BinaryFile& files,
                               const std::string& path);

} // namespace korvanel::cli
