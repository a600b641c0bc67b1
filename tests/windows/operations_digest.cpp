// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the four operations on every part, with and without the X suffix where a part has it,
// against the simulated programmer on the virtual clock, and prints one FNV-1a digest per part
// and one of the whole run. The digest covers every byte and DSR edge on the line with its
// time, every result and progress figure, and the bytes read back, so two builds of this
// program (Linux and Windows) that print the same lines drove the unit identically.
#include "VirtualClock.h"
#include "buffer/BufferDocument.h"
#include "catalogue/Catalogue.h"
#include "link/ProgrammerSession.h"
#include "link/Protocol.h"
#include "operations/Operations.h"
#include "simulator/ProgrammerSimulator.h"
#include "simulator/SimulatedLink.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

using namespace korvanel;
using namespace korvanel::test;

namespace {

class Fnv1a {
  public:
    void add(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001B3;
        }
    }
    void add8(std::uint8_t value) { add(value, 1); }
    void add32(std::int32_t value) { add(static_cast<std::uint32_t>(value), 4); }
    void add64(std::int64_t value) { add(static_cast<std::uint64_t>(value), 8); }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325;
};

// Every figure an operation shows goes into the digest, in the order it is shown.
class DigestDisplay final : public OperationDisplay {
  public:
    explicit DigestDisplay(Fnv1a& digest) : digest_(digest) {}

    void pressButton(OperationKind kind, bool pressed) override {
        digest_.add8(static_cast<std::uint8_t>(kind));
        digest_.add8(pressed ? 1 : 0);
    }
    void showRunning(OperationKind kind) override { digest_.add8(static_cast<std::uint8_t>(kind)); }
    void showPercent(int percent) override { digest_.add32(percent); }
    void clearPercentText() override { digest_.add8(0xCC); }
    void refused(const OperationResult& result) override { add(result); }
    void programmingSent(const OperationResult& result) override { add(result); }
    void finished(const OperationResult& result) override { add(result); }

    void add(const OperationResult& result) {
        digest_.add8(static_cast<std::uint8_t>(result.kind));
        digest_.add8(static_cast<std::uint8_t>(result.outcome));
        digest_.add8(static_cast<std::uint8_t>(result.reason));
        digest_.add32(result.firstAddress);
        digest_.add8(result.expected);
        digest_.add8(result.actual);
        digest_.add32(result.mismatchCount);
        digest_.add32(result.bytesMoved);
        digest_.add32(result.chipSize);
    }

  private:
    Fnv1a& digest_;
};

// An image that differs from byte to byte and from part to part, and ends short of the chip so
// that programming fills the rest with 0xFF.
std::vector<std::uint8_t> imageFor(const DeviceEntry& part, std::uint8_t deviceCode) {
    std::vector<std::uint8_t> image(static_cast<std::size_t>(part.size - part.size / 8));
    std::uint32_t state = 0x9E3779B9U ^ deviceCode;
    for (auto& byte : image) {
        state = state * 1664525U + 1013904223U;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return image;
}

struct Step {
    OperationResult (*operation)(OperationContext&);
    Outcome expected;
};

// A fresh chip is blank; programmed, it verifies and is no longer blank; read back, it gives
// the image and the 0xFF programming filled in after it.
constexpr Step steps[] = {
    {BlankCheck, Outcome::Ok},       {Programming, Outcome::Ok}, {Verification, Outcome::Ok},
    {BlankCheck, Outcome::NotBlank}, {Reading, Outcome::Ok},
};

struct PartRun {
    std::uint64_t digest = 0;
    bool asExpected = true;
};

PartRun run(const DeviceEntry& part, std::uint8_t deviceCode) {
    Fnv1a digest;
    VirtualClock clock;
    ProgrammerSimulator simulator(clock);
    simulator.setRecording(true);
    SimulatedLink link(simulator);
    FakeTimer timer(clock);
    FakePump pump(clock);
    ProgrammerSession session(link, timer, pump);
    timer.setTickHandler([&session] { session.watchdogTick(); });
    DigestDisplay display(digest);
    BufferDocument buffer;

    digest.add8(session.OpenPort(1) ? 1 : 0);
    digest.add8(static_cast<std::uint8_t>(session.CheckProgrammer()));

    PartRun outcome;
    const std::vector<std::uint8_t> image = imageFor(part, deviceCode);
    OperationContext context{session, buffer, part, deviceCode, display, {}};
    for (const Step& step : steps) {
        if (step.operation == Programming) {
            buffer.takeFromChip(image);
        }
        const OperationResult result = step.operation(context);
        display.add(result);
        outcome.asExpected = outcome.asExpected && result.outcome == step.expected;
        // A pause between commands, long enough for the unit to give up on a quiet host.
        clock.advanceBy(simulator.config().hostQuietReset);
    }
    std::vector<std::uint8_t> chip = image;
    chip.resize(static_cast<std::size_t>(part.size), 0xFF);
    if (deviceCode == protocol::mdaCommand) {
        // Its two factory bytes stay erased whatever is programmed.
        for (std::int32_t addr = 1; addr <= part.size; ++addr) {
            if (isMdaSkippedAddress(addr)) {
                chip[static_cast<std::size_t>(addr - 1)] = 0xFF;
            }
        }
    }
    outcome.asExpected = outcome.asExpected && std::ranges::equal(buffer.bytes(), chip);

    for (const std::uint8_t byte : buffer.bytes()) {
        digest.add8(byte);
    }
    for (const LineEvent& event : simulator.record()) {
        digest.add64(event.time);
        digest.add8(static_cast<std::uint8_t>(event.kind));
        digest.add8(event.byte);
    }
    digest.add64(clock.now());
    outcome.digest = digest.value();
    return outcome;
}

} // namespace

int main() {
    Fnv1a whole;
    bool asExpected = true;
    for (const DeviceEntry& part : catalogue) {
        std::vector<std::uint8_t> codes{part.code};
        if (part.suffixCode != noSuffixCode) {
            codes.push_back(part.suffixCode);
        }
        for (const std::uint8_t code : codes) {
            const PartRun result = run(part, code);
            whole.add64(static_cast<std::int64_t>(result.digest));
            asExpected = asExpected && result.asExpected;
            std::printf("%d/%d %.*s code %d: %016" PRIx64 "%s\n", part.family, part.position,
                        static_cast<int>(part.name.size()), part.name.data(), code, result.digest,
                        result.asExpected ? "" : " UNEXPECTED OUTCOME");
        }
    }
    std::printf("digest: %016" PRIx64 "\n", whole.value());
    return asExpected ? 0 : 1;
}
