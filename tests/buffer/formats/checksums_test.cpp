// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/formats/Checksums.h"

#include <QTest>

#include <cstdint>
#include <string_view>
#include <vector>

using korvanel::formats::checksums;

namespace {

// Copies each char into a byte. A char of 0xFF, negative where char is signed, converts to 255,
// which the "sum wraps" row relies on.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace

class ChecksumsTest : public QObject {
    Q_OBJECT

  private slots:
    void knownValues_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("paddedSize");
        QTest::addColumn<quint32>("crc32");
        QTest::addColumn<int>("sum16");
        // A padded size of 0 adds no fill: the rows with 0 expect the plain data's own values.
        QTest::newRow("empty") << QByteArray() << 0 << quint32{0} << 0;
        // The check value every CRC-32 implementation publishes.
        QTest::newRow("check string")
            << QByteArray("123456789") << 0 << quint32{0xCBF43926} << 0x01DD;
        // The sum wraps at 65536: 300 bytes of 0xFF add up to 76500.
        QTest::newRow("sum wraps") << QByteArray(300, '\xFF') << 0 << quint32{0} << 76500 % 65536;
        // Four is below the nine bytes of data, so the expected values are those of the unpadded
        // row above.
        QTest::newRow("padding smaller than the data changes nothing")
            << QByteArray("123456789") << 4 << quint32{0xCBF43926} << 0x01DD;
    }
    void knownValues() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, paddedSize);
        QFETCH(quint32, crc32);
        QFETCH(int, sum16);
        const auto data = bytesOf(std::string_view(bytes.constData(), bytes.size()));
        const auto sums = checksums(data, static_cast<std::size_t>(paddedSize));
        // A zero CRC in a row means it is not checked, as in "sum wraps". The empty row still
        // checks it because there zero is the real value.
        if (crc32 != 0 || bytes.isEmpty()) {
            QCOMPARE(sums.crc32, crc32);
        }
        // The braces reject a narrowing conversion, so this compiles only while sum16's type fits
        // in int.
        QCOMPARE(int{sums.sum16}, sum16);
    }

    // Padding gives what the bytes and their 0xFF fill would give as one block, across the
    // fill's internal blocks too.
    void paddingIsTheErasedTail() {
        const auto data = bytesOf("EEPROM");
        // Seven is the six bytes of "EEPROM" plus one byte of fill.
        for (const std::size_t chip : {std::size_t{7}, std::size_t{32768}, std::size_t{100000}}) {
            std::vector<std::uint8_t> image = data;
            // resize fills the new tail with 0xFF, building by hand the image that the padded call
            // must match.
            image.resize(chip, 0xFF);
            const auto padded = checksums(data, chip);
            const auto whole = checksums(image);
            QCOMPARE(padded.crc32, whole.crc32);
            QCOMPARE(padded.sum16, whole.sum16);
        }
    }
};

// Builds a main that runs the slots without creating any application object.
QTEST_APPLESS_MAIN(ChecksumsTest)
#include "checksums_test.moc"
