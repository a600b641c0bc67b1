// SPDX-License-Identifier: GPL-3.0-or-later
// Chip operations against a unit whose behaviour and timing come from the fuzzer: faults, reply
// bytes, delays, leftovers of an earlier answer still on the line, and the user's commands at
// any moment. Whatever the unit does, an operation that reports success must be right: a read
// that ends with "OK" holds exactly the chip, and a verify that ends with "OK" saw the chip
// equal the buffer.
#include "Rig.h"

#include "catalogue/Catalogue.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <vector>

using namespace korvanel;
using namespace korvanel::test;

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The small parts keep a run short; the MDA2062 brings its two left-out bytes.
constexpr std::array<std::pair<int, int>, 5> parts{{{1, 0}, {1, 2}, {2, 0}, {3, 0}, {4, 0}}};

enum class Command { Read, Verify, Blank, Program, Identify, Count };

bool mdaSkip(int family, int position, std::int32_t addr) {
    return family == 4 && position == 0 && isMdaSkippedAddress(addr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    Rig rig;
    rig.simulator.setRecording(false);
    // A third of the inputs run with a pump that lets a read's waits pass as the program's own
    // does. Chosen by length, so that no byte of the input is spent on it and the stored inputs
    // keep their meaning.
    rig.pump.setHonoursLatency(size % 3 == 0);
    auto& config = rig.simulator.config();
    if (in.ConsumeBool()) {
        config.identReply = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 2));
    }
    config.replyDelay = in.ConsumeIntegralInRange<Nanos>(0, 400) * ms;
    config.writeTime = in.ConsumeIntegralInRange<Nanos>(0, 8) * ms;
    config.commandDsrDelay = in.ConsumeIntegralInRange<Nanos>(0, 400) * ms;
    if (in.ConsumeBool()) {
        config.silentAfter = in.ConsumeIntegralInRange(0, 600);
    }
    config.extraBytes = in.ConsumeIntegralInRange(0, 40);
    config.extraByteValue = in.ConsumeIntegral<std::uint8_t>();
    // FIBF

    rig.settings.properties()["CommPort"] = "1";
    if (rig.start()) {
        return 0;
    }
    const auto [family, position] =
        parts[in.ConsumeIntegralInRange<std::size_t>(0, parts.size() - 1)];
    rig.select(family, position);
    const DeviceEntry& part = *findPart(family, position);
    auto& chip = rig.simulator.memory(*DeviceCode(family, position, false));
    for (auto& byte : chip) {
        byte = in.ConsumeIntegral<std::uint8_t>();
    }

    for (int step = 0; step < 6 && in.remaining_bytes() > 0; ++step) {
        const auto command = static_cast<Command>(
            in.ConsumeIntegralInRange(0, static_cast<int>(Command::Count) - 1));
        if (in.ConsumeBool()) {
            auto bytes = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, part.size));
            rig.loadBuffer(std::move(bytes));
        }
        if (in.ConsumeBool()) {
            rig.simulator.setSwitchedOn(in.ConsumeBool());
        }
        rig.view.status.clear();
        const std::vector<std::uint8_t> chipBefore = chip;
        bool ended = false;
        switch (command) {
        case Command::Read:
            ended = rig.run([&] { rig.form.mnuRead_Click(); });
            if (!ended && rig.view.status == "OK") {
                const auto bytes = rig.form.state().buf.bytes();
                check(std::equal(bytes.begin(), bytes.end(), chip.begin(), chip.end()));
            }
            break;
        case Command::Verify: {
            const auto buffer = rig.form.state().buf.bytes();
            const std::vector<std::uint8_t> expected(buffer.begin(), buffer.end());
            ended = rig.run([&] { rig.form.mnuVerify_Click(); });
            if (!ended && rig.view.status == "OK") {
                for (std::int32_t addr = 1; addr <= part.size; ++addr) {
                    if (!expected.empty() && addr > std::ssize(expected)) {
                        break;
                    }
                    const auto want = expected.empty()
                                          ? std::uint8_t{0xFF}
                                          : expected[static_cast<std::size_t>(addr - 1)];
                    check(mdaSkip(family, position, addr) ||
                          chipBefore[static_cast<std::size_t>(addr - 1)] == want);
                }
            }
            break;
        }
        case Command::Blank:
            ended = rig.run([&] { rig.form.mnuBlank_Click(); });
            if (!ended && rig.view.status == "OK") {
                for (std::int32_t addr = 1; addr <= part.size; ++addr) {
                    check(mdaSkip(family, position, addr) ||
                          chip[static_cast<std::size_t>(addr - 1)] == 0xFF);
                }
            }
            break;
        case Command::Program:
            ended = rig.run([&] { rig.form.mnuProgram_Click(); });
            break;
        case Command::Identify:
            ended = rig.run([&] { rig.form.selcom_Click(1); });
            break;
        case Command::Count:
            break;
        }
        if (ended) {
            return 0;
        }
        // The user's pause before the next command, from none to a few bytes' time.
        rig.clock.advanceBy(in.ConsumeIntegralInRange<Nanos>(0, 5'000'000));
    }
    return 0;
}
