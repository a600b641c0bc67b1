// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving a full 16 MiB buffer in each file format, and its checksums: the time a
// user waits on the largest file the buffer takes.
#include "buffer/formats/Checksums.h"
#include "buffer/formats/FileFormat.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

using namespace korvanel::formats;

namespace {

// The buffer holds 16 × 1024 × 1024 = 16,777,216 bytes.
constexpr std::size_t bufferBytes = 16 * 1024 * 1024;
constexpr int rounds = 3;

// Runs the work `rounds` times and returns the shortest round in milliseconds. The minimum is kept
// because it is the round least slowed by anything else on the machine. The start value of 1e300
// means the first round always replaces it.
double bestMilliseconds(const std::function<void()>& work) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, spent.count());
    }
    return best;
}

} // namespace

int main() {
    std::vector<std::uint8_t> bytes(bufferBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The i / 251 term shifts the pattern every 251 bytes, so the bytes do not repeat every
        // 256 addresses. For example, i = 256 gives 1792 + 1 = 1793, which is stored as 1.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    for (const auto format : {FileFormat::Raw, FileFormat::IntelHex, FileFormat::SRecord}) {
        std::vector<std::uint8_t> file;
        const double save = bestMilliseconds([&] { file = encode(format, bytes); });
        bool same = false;
        const double load =
            bestMilliseconds([&] { same = decode(format, file, bufferBytes).bytes == bytes; });
        std::printf("%-5s save %7.1f ms, load %7.1f ms (%zu bytes of file)%s\n",
                    std::string(formatName(format)).c_str(), save, load, file.size(),
                    same ? "" : " DIFFERENT");
    }
    Checksums sums;
    const double sum = bestMilliseconds([&] { sums = checksums(bytes); });
    std::printf("checksums %7.1f ms (CRC-32 %08X, sum %04X)\n", sum, sums.crc32, sums.sum16);
}
