// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace korvanel::test {

// A pseudo-terminal whose terminal side stands for a serial port: a link opens it by name,
// the test plays the device on the controlling side.
class PseudoTerminal {
  public:
    enum class Reads { Blocking, NonBlocking };

    explicit PseudoTerminal(Reads reads = Reads::Blocking);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool valid() const { return master_ >= 0 && !terminalName_.empty(); }
    // The controlling side, for the test's reads and writes.
    int master() const { return master_; }
    const std::string& terminalName() const { return terminalName_; }
    // The device goes away: the terminal side then fails every read and write.
    void closeMaster();

  private:
    int master_ = -1;
    std::string terminalName_;
};

} // namespace korvanel::test
