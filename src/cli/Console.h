// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/BinaryFile.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvanel::cli {

// Standard output and standard error. Results go to the first, progress and messages to the
// second, so a script can capture the one without the other.
class Console {
  public:
    virtual ~Console() = default;
    virtual void out(std::string_view text) = 0;
    virtual void err(std::string_view text) = 0;
    // A person watches standard error: a progress bar that redraws itself is welcome.
    virtual bool errIsTerminal() const = 0;
    // Why standard output refused a write (a full disk, a closed pipe); empty while it took
    // everything.
    virtual std::string outFailure() const { return {}; }
    // The width of the terminal on standard error, 0 when it is none or does not say.
    virtual int errColumns() const { return 0; }
    // All of standard input, the file "-" names; more than maxBytes is refused as tooLarge.
    virtual FileReadResult readIn(std::size_t maxBytes) {
        (void)maxBytes;
        FileReadResult nothing;
        nothing.ok = true;
        return nothing;
    }
    // A line the user typed on standard input, without its line end; none at the input's end
    // or once giveUp says so while it waits.
    virtual std::optional<std::string> readLine(const std::function<bool()>& giveUp) {
        (void)giveUp;
        return std::nullopt;
    }
};

// Opens the null device in place of each standard stream the program was started without,
// before anything else can take its number and so receive what was meant for it; true when
// standard output was one of them. The first thing main() does.
bool reserveStandardStreams();

class StdConsole final : public Console {
  public:
    // outClosed: standard output was closed at the start; it refuses every write.
    explicit StdConsole(bool outClosed = false);
    void out(std::string_view text) override;
    void err(std::string_view text) override;
    bool errIsTerminal() const override;
    std::string outFailure() const override;
    int errColumns() const override;
    FileReadResult readIn(std::size_t maxBytes) override;
    std::optional<std::string> readLine(const std::function<bool()>& giveUp) override;

  private:
    int outError_ = 0;
};

} // namespace korvanel::cli
