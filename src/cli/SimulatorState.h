// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/BinaryFile.h"
#include "platform/qt/PosixFile.h"
#include "simulator/ProgrammerSimulator.h"

#include <string>

namespace korvanel::cli {

// The simulated chips kept in a file between runs, so that one run may program and the next
// verify. A file that does not exist yet stands for erased chips.

// Held for a whole run on the file, from before it is read until after it is saved, so that a
// second run on it at the same time neither starts from chips the first is changing nor
// overwrites what the first saved. The lock is on a file of its own beside it (FILE.lock), as
// the file itself is replaced by every save.
class SimulatorStateLock {
  public:
    enum class Status { Locked, Busy, Failed };

    explicit SimulatorStateLock(const std::string& path);

    Status status() const { return status_; }
    // Failed: the system's reason.
    const std::string& reason() const { return reason_; }

  private:
    posix::Descriptor file_;
    Status status_ = Status::Failed;
    std::string reason_;
};

// Fills the simulator's memories from the file; the reason it cannot, or empty. A file whose
// checksum does not match what it holds is refused as damaged.
std::string loadSimulatorState(ProgrammerSimulator& simulator, BinaryFile& files,
                               const std::string& path);

// Replaces the file in one step; the reason it cannot, or empty.
std::string saveSimulatorState(ProgrammerSimulator& simulator, BinaryFile& files,
                               const std::string& path);

} // namespace korvanel::cli
