// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/Repetition.h"

#include <QTest>

#include <cstdint>
#include <optional>
#include <vector>

using namespace korvanel;
using Bytes = std::vector<std::uint8_t>;

// Registering both types lets the QTest data columns below carry the byte buffer and the optional
// block size expected from repeatingBlock.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(std::optional<std::size_t>)

namespace {

// Fills each byte with i * 7 + i / 256, truncated to a byte, so the data does not repeat every 256
// bytes. For example, byte 0 is 0 but byte 256 is 1793 mod 256 = 1. A 512-byte run therefore has
// no smaller repeating block of its own.
Bytes counting(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    return bytes;
}

// Concatenates count copies of block, so a count of 0 gives an empty buffer.
Bytes times(const Bytes& block, std::size_t count) {
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    return bytes;
}

} // namespace

class RepetitionTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row pairs a buffer with the smallest block whose copies make up the whole buffer, or no
    // value when the buffer is not such a repetition.
    void repeatingBlock_data() {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<std::optional<std::size_t>>("block");
        const Bytes chip512 = counting(512);
        QTest::newRow("a 24C04 read as a 24C16")
            << times(chip512, 4) << std::optional<std::size_t>(512);
        QTest::newRow("half and half")
            << times(counting(1024), 2) << std::optional<std::size_t>(1024);
        QTest::newRow("no repetition") << counting(2048) << std::optional<std::size_t>();
        // A buffer of one repeated byte is expected to give no block, for 0xFF here and for 0x00
        // on the next row, even though any size would repeat.
        QTest::newRow("all 0xFF") << Bytes(2048, 0xFF) << std::optional<std::size_t>();
        QTest::newRow("all 0x00") << Bytes(2048, 0x00) << std::optional<std::size_t>();
        // A block of its own that happens to repeat a smaller one is still that smaller one.
        QTest::newRow("a short pattern")
            << times(Bytes{0x55, 0xAA}, 1024) << std::optional<std::size_t>(2);
        // Flipping one bit of the last byte spoils only the final copy, so every copy has to be
        // compared through to the end.
        Bytes lastDiffers = times(chip512, 4);
        lastDiffers.back() ^= 1;
        QTest::newRow("the last byte differs") << lastDiffers << std::optional<std::size_t>();
        Bytes firstDiffers = times(chip512, 4);
        firstDiffers.front() ^= 1;
        QTest::newRow("the first byte differs") << firstDiffers << std::optional<std::size_t>();
        // Two 384-byte copies, 768 bytes in all, are expected to give no block. Neither the block
        // nor the total is a power of two.
        QTest::newRow("not a power of two")
            << times(counting(384), 2) << std::optional<std::size_t>();
        // Buffers of zero or one byte have no block that repeats, so both rows expect no value.
        QTest::newRow("empty") << Bytes{} << std::optional<std::size_t>();
        QTest::newRow("one byte") << Bytes{0x12} << std::optional<std::size_t>();
    }

    void repeatingBlock() {
        QFETCH(Bytes, bytes);
        QFETCH(std::optional<std::size_t>, block);
        // QCOMPARE on the optionals requires both the presence and the value of the block to
        // match.
        QCOMPARE(korvanel::repeatingBlock(bytes), block);
    }
};

QTEST_GUILESS_MAIN(RepetitionTest)
#include "repetition_test.moc"
