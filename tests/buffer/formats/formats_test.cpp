// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "buffer/formats/FileFormat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace korvanel::formats;

// These declarations let both enums serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(korvanel::formats::FileFormat)
Q_DECLARE_METATYPE(korvanel::formats::DecodeFailure)

namespace {

// The largest image any test decodes into. It is also the buffer size given to maxFileBytes.
constexpr std::size_t maxBytes = 16 * 1024 * 1024;

using Bytes = std::vector<std::uint8_t>;

// Every value at many places, and 0xFF at the end, where a writer that skips erased bytes would
// lose the buffer's length.
Bytes pattern(std::size_t size) {
    Bytes bytes = korvanel::test::pattern(size);
    // back() on an empty vector is undefined, so a size of 0 returns the empty pattern unchanged.
    if (size > 0) {
        bytes.back() = 0xFF;
    }
    return bytes;
}

// The length is passed explicitly, so zero bytes inside the data are kept instead of ending the
// array.
QByteArray toQt(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

Bytes fromQt(const QByteArray& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

// QByteArray(const char*) stops at the first zero byte, which suits the record text given here.
Bytes textBytes(const char* text) {
    return fromQt(QByteArray(text));
}

void writeFile(const QString& path, const Bytes& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The count written must equal the size, so a short write fails the test instead of leaving a
    // truncated file.
    QCOMPARE(file.write(toQt(bytes)), static_cast<qint64>(bytes.size()));
}

Bytes readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened reads as empty. A tool that wrote nothing then shows up as
        // a byte mismatch in the caller.
        return {};
    }
    return fromQt(file.readAll());
}

// Runs a tool to its end; the test fails with the tool's own words when it does not succeed.
bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The tool gets two minutes. Timing out, failing to start, crashing and a nonzero exit code
    // all count as failure.
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // noquote prints the tool's error output as it came, without added quotes and escapes.
        qWarning().noquote() << program << arguments.join(' ')
                             << "failed:" << process.readAllStandardError();
        return false;
    }
    return true;
}

QString srecCat() {
    // An empty string means srec_cat is not on the path. Callers skip their test then.
    return QStandardPaths::findExecutable("srec_cat");
}

// A Python 3 that has the intelhex module; the first python3 on the path may be another one.
QString pythonWithIntelHex() {
    // The static is initialised once per process, so the probing runs a single time and its
    // result, even an empty one, is reused by every test.
    static const QString found = [] {
        for (const QString& candidate :
             {QStandardPaths::findExecutable("python3"), QString("/usr/bin/python3")}) {
            if (candidate.isEmpty()) {
                continue;
            }
            QProcess probe;
            // The import exits with 0 only where the module can be loaded, which is how each
            // candidate is judged.
            probe.start(candidate, {"-c", "import intelhex"});
            if (probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
                probe.exitCode() == 0) {
                return candidate;
            }
        }
        return QString();
    }();
    return found;
}

// The script reads the hex file named first and writes its bytes from address 0 to the second
// path, so they line up with our data, which also starts at 0. A file with no data gives an empty
// output instead.
const char* pythonReadHex =
    "import sys, intelhex\n"
    "ih = intelhex.IntelHex(sys.argv[1])\n"
    "open(sys.argv[2], 'wb').write(ih.tobinstr(start=0) if len(ih) else b'')\n";

// Two blocks with a gap between them, the second one past the first 64 KiB page.
const char* pythonWriteHexWithGap = "import sys, intelhex\n"
                                    "ih = intelhex.IntelHex()\n"
                                    "ih.frombytes(bytes(range(256)) * 4, offset=0x100)\n"
                                    "ih.frombytes(b'\\x5a' * 300, offset=0x1FFF0)\n"
                                    "ih.write_hex_file(sys.argv[1])\n";

Bytes expectedWithGap() {
    // The image runs to the last byte of the 300-byte block: 0x1FFF0 + 300 = 131356 bytes, with
    // 0xFF wherever the script wrote nothing.
    Bytes bytes(0x1FFF0 + 300, 0xFF);
    for (std::size_t i = 0; i < 1024; ++i) {
        // This mirrors bytes(range(256)) * 4: 1024 bytes counting 0 to 255 four times, from 0x100
        // to 0x4FF.
        bytes[0x100 + i] = static_cast<std::uint8_t>(i & 0xFF);
    }
    // The 0x5A block crosses the 64 KiB page boundary at 0x20000, sixteen bytes after its start.
    std::fill(bytes.begin() + 0x1FFF0, bytes.end(), 0x5A);
    return bytes;
}

// The record types of an S-record file, in order of first appearance.
std::string recordTypes(const Bytes& file) {
    std::string types;
    // The bound keeps file[i + 1] in range. Only an 'S' at the file's start or after a newline
    // counts, and each type is kept once, so "S1..\nS1..\nS9.." gives "19".
    for (std::size_t i = 0; i + 1 < file.size(); ++i) {
        if (file[i] == 'S' && (i == 0 || file[i - 1] == '\n') &&
            types.find(static_cast<char>(file[i + 1])) == std::string::npos) {
            types.push_back(static_cast<char>(file[i + 1]));
        }
    }
    return types;
}

} // namespace

class FormatsTest : public QObject {
    Q_OBJECT

  private slots:
    void formatFromPathAndName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FileFormat>("format");
        // The rows show the rules: the extension is matched without regard to case, only after the
        // last dot of the last path part, and anything unmatched is Raw.
        QTest::newRow("hex") << "/tmp/a.hex" << FileFormat::IntelHex;
        QTest::newRow("upper case") << "C:\\Dumps\\TV.HEX" << FileFormat::IntelHex;
        QTest::newRow("ihx") << "a.ihx" << FileFormat::IntelHex;
        QTest::newRow("ihex mixed case") << "a.IHex" << FileFormat::IntelHex;
        QTest::newRow("srec") << "a.srec" << FileFormat::SRecord;
        QTest::newRow("s19") << "a.s19" << FileFormat::SRecord;
        QTest::newRow("s28") << "a.S28" << FileFormat::SRecord;
        QTest::newRow("s37") << "a.s37" << FileFormat::SRecord;
        QTest::newRow("mot") << "a.mot" << FileFormat::SRecord;
        QTest::newRow("bin") << "a.bin" << FileFormat::Raw;
        QTest::newRow("no extension") << "dump" << FileFormat::Raw;
        QTest::newRow("only the last extension counts") << "a.hex.bin" << FileFormat::Raw;
        QTest::newRow("a dot in a folder does not count") << "/x/d.hex/dump" << FileFormat::Raw;
        QTest::newRow("a longer extension") << "a.hexx" << FileFormat::Raw;
        // A name that is nothing but the extension still selects the format.
        QTest::newRow("extension alone") << "/x/.s19" << FileFormat::SRecord;
    }
    void formatFromPathAndName() {
        QFETCH(QString, path);
        QFETCH(FileFormat, format);
        QCOMPARE(formatForPath(path.toStdString()), format);
    }

    void formatNames() {
        // Names are matched without regard to case, and "hex" is not a name even though it is an
        // extension.
        QCOMPARE(formatByName("bin"), std::optional(FileFormat::Raw));
        QCOMPARE(formatByName("IHEX"), std::optional(FileFormat::IntelHex));
        QCOMPARE(formatByName("srec"), std::optional(FileFormat::SRecord));
        QCOMPARE(formatByName("hex"), std::nullopt);
        QCOMPARE(formatByName(""), std::nullopt);
        // formatName and formatByName must round-trip for every format.
        for (const auto format : {FileFormat::Raw, FileFormat::IntelHex, FileFormat::SRecord}) {
            QCOMPARE(formatByName(formatName(format)), std::optional(format));
        }
    }

    // A text file of 16 MiB of data, written at 16 bytes a record, must be readable.
    void fileLimitHoldsAFullBufferOfText() {
        // A raw file may be exactly as long as the buffer. The text formats need a larger limit,
        // checked below.
        QCOMPARE(maxFileBytes(FileFormat::Raw, maxBytes), maxBytes);
        for (const auto format : {FileFormat::IntelHex, FileFormat::SRecord}) {
            // The input is 16 MiB of zeros. Its encoded form must stay within the limit and decode
            // back to the full length.
            const Bytes file = encode(format, Bytes(maxBytes, 0x00));
            QVERIFY(file.size() <= maxFileBytes(format, maxBytes));
            const DecodeResult back = decode(format, file, maxBytes);
            QVERIFY(back.ok());
            QCOMPARE(back.bytes.size(), maxBytes);
        }
    }

    void rawIsTheBytesThemselves() {
        const Bytes bytes = pattern(1000);
        QCOMPARE(encode(FileFormat::Raw, bytes), bytes);
        QCOMPARE(decode(FileFormat::Raw, bytes, maxBytes).bytes, bytes);
        // With a limit of 999, the 1000 bytes are one over, so decoding must refuse them.
        const DecodeResult tooLong = decode(FileFormat::Raw, bytes, 999);
        QVERIFY(!tooLong.ok());
        QCOMPARE(tooLong.error->failure, DecodeFailure::BeyondLimit);
    }

    void roundTripKeepsBytesAndLength_data() {
        QTest::addColumn<FileFormat>("format");
        QTest::addColumn<int>("size");
        for (const auto format : {FileFormat::IntelHex, FileFormat::SRecord}) {
            const std::string name(formatName(format));
            // 16 fills one record and 17 spills into a second. 65536 fills the first 64 KiB page
            // and 65537 needs one more page, or wider S-record addresses. 200000 spans several
            // pages. The 0xFF at the end of pattern checks that the length survives.
            for (const int size : {1, 16, 17, 65536, 65537, 200000}) {
                // Row names join the format's name and the size, one row per pair.
                QTest::addRow("%s %d", name.c_str(), size) << format << size;
            }
        }
    }
    void roundTripKeepsBytesAndLength() {
        QFETCH(FileFormat, format);
        QFETCH(int, size);
        const Bytes bytes = pattern(static_cast<std::size_t>(size));
        const DecodeResult back = decode(format, encode(format, bytes), maxBytes);
        QVERIFY(back.ok());
        QCOMPARE(back.bytes, bytes);
    }

    // The record kind follows the highest address, and the end record matches it.
    void sRecordAddressWidth_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("types");
        // Only the header and the S9 end record appear when there is no data.
        QTest::newRow("empty") << 0 << "09";
        // 0x10000 bytes end at address 0xFFFF, which still fits S1 and its S9 end. One byte more
        // reaches 0x10000 and needs S2 with S8.
        QTest::newRow("highest address 0xFFFF") << 0x10000 << "019";
        QTest::newRow("one byte more") << 0x10001 << "028";
        QTest::newRow("16 MiB") << 0x1000000 << "028";
        // 0x1000000 bytes end at 0xFFFFFF, still S2. One more byte needs S3 and S7. The size
        // passes 16 MiB, so encode is not bounded by maxBytes.
        QTest::newRow("past 16 MiB") << 0x1000001 << "037";
    }
    void sRecordAddressWidth() {
        QFETCH(int, size);
        QFETCH(QString, types);
        const Bytes file = encode(FileFormat::SRecord, Bytes(static_cast<std::size_t>(size), 1));
        QCOMPARE(QString::fromStdString(recordTypes(file)), types);
    }

    void intelHexPagesAndEnd() {
        const QByteArray small = toQt(encode(FileFormat::IntelHex, pattern(0x10000)));
        // 0x10000 bytes fit the first 64 KiB page, so no extended linear address record appears.
        QVERIFY(!small.contains(":02000004"));
        // The end record closes the file, and lines end in CR LF.
        QVERIFY(small.endsWith(":00000001FF\r\n"));
        const QByteArray large = toQt(encode(FileFormat::IntelHex, pattern(0x30001)));
        // The last 16-byte record of page 0 starts at 0xFFF0.
        QVERIFY(large.contains(":10FFF000"));
        // Page 1 is announced before its data restarts at address 0. Its checksum is 0x100 minus
        // (02 + 04 + 01) = 0xF9.
        QVERIFY(large.contains("\r\n:020000040001F9\r\n:10000000"));
        // 0x30001 bytes leave one byte, 0xFF, alone on page 3. Its record sums to 0x100, so its
        // checksum is 00.
        QVERIFY(large.contains("\r\n:020000040003F7\r\n:01000000FF00\r\n:00000001FF\r\n"));
    }

    void decodesWhatOthersWrite_data() {
        QTest::addColumn<FileFormat>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ihex gap and start above 0")
            << FileFormat::IntelHex << QByteArray(":020010001122BB\n:0100200033AC\n:00000001FF\n")
            << (QByteArray(16, '\xFF') + "\x11\x22" + QByteArray(14, '\xFF') + "\x33");
        QTest::newRow("ihex lower case, CR alone, blanks and tabs")
            << FileFormat::IntelHex << QByteArray("  :0100200033ac\r\r\t:00000001ff  \r")
            << (QByteArray(32, '\xFF') + "\x33");
        QTest::newRow("ihex end record ends the data")
            << FileFormat::IntelHex
            << QByteArray(":0100000044BB\r\n:00000001FF\r\n\x1A:not a record at all\r\n")
            << QByteArray("\x44");
        QTest::newRow("ihex segment address")
            << FileFormat::IntelHex << QByteArray(":020000021000EC\n:0100000044BB\n:00000001FF\n")
            << (QByteArray(0x10000, '\xFF') + "\x44");
        QTest::newRow("ihex record across a page boundary")
            << FileFormat::IntelHex << QByteArray(":02FFFE00556646\n:00000001FF\n")
            << (QByteArray(0xFFFE, '\xFF') + "\x55\x66");
        QTest::newRow("ihex same value twice, entry points ignored")
            << FileFormat::IntelHex
            << QByteArray(":0400000500000000F7\n:0400000300000000F9\n:0100000044BB\n"
                          ":0100000044BB\n:00000001FF\n")
            << QByteArray("\x44");
        QTest::newRow("srec header, count and S1")
            << FileFormat::SRecord
            << QByteArray("S0060000686472BB\nS10500101122B7\nS5030001FB\nS9030000FC\n")
            << (QByteArray(16, '\xFF') + "\x11\x22");
        QTest::newRow("srec ending with its count record, as srec_cat writes")
            << FileFormat::SRecord << QByteArray("S10500101122B7\nS5030001FB\n")
            << (QByteArray(16, '\xFF') + "\x11\x22");
        QTest::newRow("srec S2 and lower case")
            << FileFormat::SRecord << QByteArray("s2050100007782\ns804000000fb\n")
            << (QByteArray(0x10000, '\xFF') + "\x77");
        QTest::newRow("srec S3 up to the last byte of 16 MiB")
            << FileFormat::SRecord << QByteArray("S30600FFFFFF7785\nS70500000000FA\n")
            << (QByteArray(0xFFFFFF, '\xFF') + "\x77");
    }
    void decodesWhatOthersWrite() {
        QFETCH(FileFormat, format);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, expected);
        const DecodeResult result = decode(format, fromQt(file), maxBytes);
        QVERIFY2(result.ok(),
                 result.ok() ? "" : qPrintable(QString("line %1").arg(result.error->line)));
        QVERIFY(toQt(result.bytes) == expected);
    }

    void refusesBadFiles_data() {
        QTest::addColumn<FileFormat>("format");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<DecodeFailure>("failure");
        QTest::addColumn<int>("line");
        const auto ihex = FileFormat::IntelHex;
        const auto srec = FileFormat::SRecord;
        using F = DecodeFailure;
        // A blank first line in each, so the count of lines is checked with it.
        QTest::newRow("ihex checksum")
            << ihex << QByteArray("\n:0100000044BA\n:00000001FF\n") << F::BadChecksum << 2;
        QTest::newRow("ihex letter that is not hex")
            << ihex << QByteArray("\n:0100000044BB\n:01000100G4BA\n:00000001FF\n")
            << F::BadCharacter << 3;
        QTest::newRow("ihex line without a colon")
            << ihex << QByteArray("\n0100000044BB\n:00000001FF\n") << F::BadCharacter << 2;
        QTest::newRow("ihex odd number of digits")
            << ihex << QByteArray("\n:0100000044B\n:00000001FF\n") << F::BadRecord << 2;
        // The count says two data bytes, but the record holds one.
        QTest::newRow("ihex count longer than the data")
            << ihex << QByteArray("\n:0200000044BA\n:00000001FF\n") << F::BadRecord << 2;
        QTest::newRow("ihex record too short to have a type")
            << ihex << QByteArray("\n:0000\n:00000001FF\n") << F::BadRecord << 2;
        QTest::newRow("ihex unknown record type")
            << ihex << QByteArray("\n:00000006FA\n:00000001FF\n") << F::BadRecord << 2;
        // An address record needs two data bytes, not one.
        QTest::newRow("ihex address record of one byte")
            << ihex << QByteArray("\n:0100000401FA\n:00000001FF\n") << F::BadRecord << 2;
        QTest::newRow("ihex end record with data")
            << ihex << QByteArray("\n:0100000100FE\n") << F::BadRecord << 2;
        QTest::newRow("ihex no end record")
            << ihex << QByteArray("\n:0100000044BB\n") << F::MissingEnd << 3;
        QTest::newRow("ihex empty file") << ihex << QByteArray() << F::MissingEnd << 1;
        QTest::newRow("ihex only the end record")
            << ihex << QByteArray("\n:00000001FF\n") << F::NoData << 2;
        QTest::newRow("ihex data record without bytes")
            << ihex << QByteArray("\n:00001000F0\n:00000001FF\n") << F::NoData << 3;
        QTest::newRow("ihex two values for one address")
            << ihex << QByteArray("\n:01000000AA55\n:01000000BB44\n:00000001FF\n")
            << F::ConflictingData << 3;
        QTest::newRow("ihex data at 16 MiB")
            << ihex << QByteArray("\n:020000040100F9\n:0100000044BB\n:00000001FF\n")
            << F::BeyondLimit << 3;
        QTest::newRow("srec checksum")
            << srec << QByteArray("\nS10500101122B6\nS9030000FC\n") << F::BadChecksum << 2;
        QTest::newRow("srec letter that is not hex")
            << srec << QByteArray("\nS1050010112ZB7\nS9030000FC\n") << F::BadCharacter << 2;
        // A line not starting with 'S' is a bad character, not a bad record.
        QTest::newRow("srec line that is not a record")
            << srec << QByteArray("\n:0100000044BB\nS9030000FC\n") << F::BadCharacter << 2;
        QTest::newRow("srec type that is not a digit")
            << srec << QByteArray("\nSX0500101122B7\nS9030000FC\n") << F::BadRecord << 2;
        QTest::newRow("srec reserved S4")
            << srec << QByteArray("\nS4030000FC\nS9030000FC\n") << F::BadRecord << 2;
        QTest::newRow("srec count longer than the line")
            << srec << QByteArray("\nS10600101122B6\nS9030000FC\n") << F::BadRecord << 2;
        QTest::newRow("srec S alone")
            << srec << QByteArray("\nS\nS9030000FC\n") << F::BadRecord << 2;
        QTest::newRow("srec count record after a lost line")
            << srec << QByteArray("\nS10500101122B7\nS5030002FA\nS9030000FC\n") << F::BadRecord
            << 3;
        // A file cut short, or still being written, is not taken for a shorter image.
        QTest::newRow("srec no termination record")
            << srec << QByteArray("\nS10500101122B7\n\n") << F::MissingEnd << 4;
        QTest::newRow("srec data after the count record")
            << srec << QByteArray("\nS10500101122B7\nS5030001FB\nS10500201122A7") << F::MissingEnd
            << 5;
        QTest::newRow("srec header alone")
            << srec << QByteArray("\nS0030000FC\n") << F::MissingEnd << 3;
        QTest::newRow("srec empty file") << srec << QByteArray() << F::MissingEnd << 1;
        QTest::newRow("srec header and termination only")
            << srec << QByteArray("\nS0030000FC\nS9030000FC\n") << F::NoData << 3;
        QTest::newRow("srec header and count only")
            << srec << QByteArray("\nS0030000FC\nS5030000FC\n") << F::NoData << 3;
        QTest::newRow("srec data at 16 MiB")
            << srec << QByteArray("\nS306010000007781\nS70500000000FA\n") << F::BeyondLimit << 2;
    }
    void refusesBadFiles() {
        QFETCH(FileFormat, format);
        QFETCH(QByteArray, file);
        QFETCH(DecodeFailure, failure);
        QFETCH(int, line);
        const DecodeResult result = decode(format, fromQt(file), maxBytes);
        QVERIFY(!result.ok());
        QCOMPARE(result.error->failure, failure);
        QCOMPARE(result.error->line, static_cast<std::size_t>(line));
        // A failed decode returns no partial image.
        QVERIFY(result.bytes.empty());
    }

    // A record that starts inside the bound but ends past it is refused as a whole.
    void limitIsExact() {
        // The record writes two bytes at 0x0F and 0x10, so the image needs 17 bytes. A limit of 16
        // takes its first byte but not its second.
        const Bytes file = textBytes(":02000F000102EC\n:00000001FF\n");
        QVERIFY(decode(FileFormat::IntelHex, file, 17).ok());
        const DecodeResult result = decode(FileFormat::IntelHex, file, 16);
        QVERIFY(!result.ok());
        QCOMPARE(result.error->failure, DecodeFailure::BeyondLimit);
    }

    // srec_cat and Python's intelhex read what we write and give back the same bytes.
    void othersReadWhatWeWrite_data() {
        QTest::addColumn<FileFormat>("format");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("size");
        // The intelhex module reads only Intel HEX, so S-records are checked with srec_cat alone.
        for (const int size : {1, 17, 65536, 65537, 200000}) {
            QTest::addRow("ihex by srec_cat %d", size)
                << FileFormat::IntelHex << "srec_cat" << size;
            QTest::addRow("ihex by intelhex %d", size)
                << FileFormat::IntelHex << "intelhex" << size;
            QTest::addRow("srec by srec_cat %d", size) << FileFormat::SRecord << "srec_cat" << size;
        }
    }
    void othersReadWhatWeWrite() {
        QFETCH(FileFormat, format);
        QFETCH(QString, reader);
        QFETCH(int, size);
        // The temporary directory and both files are removed when dir goes out of scope.
        QTemporaryDir dir;
        // The input has no extension. srec_cat gets its format from the flag below.
        const QString in = dir.filePath("ours");
        const QString out = dir.filePath("theirs.bin");
        const Bytes bytes = pattern(static_cast<std::size_t>(size));
        writeFile(in, encode(format, bytes));
        if (reader == "srec_cat") {
            const QString tool = srecCat();
            if (tool.isEmpty()) {
                // QSKIP marks the row as skipped, not failed, where the tool is absent.
                QSKIP("srec_cat not found (Debian package srecord)");
            }
            const QString inputFormat = format == FileFormat::IntelHex ? "-intel" : "-motorola";
            // The input file with its format comes first, then -o with the raw binary output
            // format.
            QVERIFY(run(tool, {in, inputFormat, "-o", out, "-binary"}));
        } else {
            const QString python = pythonWithIntelHex();
            if (python.isEmpty()) {
                QSKIP("Python's intelhex not found (Debian package python3-intelhex)");
            }
            QVERIFY(run(python, {"-c", pythonReadHex, in, out}));
        }
        // The tool's binary starts at address 0, as our data does, so the files must match byte
        // for byte.
        QVERIFY(readFile(out) == bytes);
    }

    // We read what srec_cat writes from a binary, in every address width it offers, with the
    // data moved above address 0.
    void weReadWhatSrecCatWrites_data() {
        QTest::addColumn<FileFormat>("format");
        QTest::addColumn<QStringList>("output");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("offset");
        QTest::newRow("ihex linear past 64 KiB")
            << FileFormat::IntelHex << QStringList{"-intel"} << 200000 << 0;
        QTest::newRow("ihex segmented")
            << FileFormat::IntelHex << QStringList{"-intel", "--address-length=3"} << 200000 << 0;
        QTest::newRow("ihex above 0")
            << FileFormat::IntelHex << QStringList{"-intel"} << 1000 << 0x1FF80;
        QTest::newRow("S1") << FileFormat::SRecord << QStringList{"-motorola", "--address-length=2"}
                            << 4096 << 0;
        QTest::newRow("S2") << FileFormat::SRecord << QStringList{"-motorola", "--address-length=3"}
                            << 200000 << 0;
        QTest::newRow("S3 above 0")
            << FileFormat::SRecord << QStringList{"-motorola", "--address-length=4"} << 70000
            << 0x300;
    }
    void weReadWhatSrecCatWrites() {
        QFETCH(FileFormat, format);
        QFETCH(QStringList, output);
        QFETCH(int, size);
        QFETCH(int, offset);
        const QString tool = srecCat();
        if (tool.isEmpty()) {
            QSKIP("srec_cat not found (Debian package srecord)");
        }
        QTemporaryDir dir;
        const QString in = dir.filePath("data.bin");
        const QString out = dir.filePath("theirs");
        const Bytes bytes = pattern(static_cast<std::size_t>(size));
        writeFile(in, bytes);
        QVERIFY(
            run(tool, QStringList{in, "-binary", "-offset", QString::number(offset), "-o", out} +
                          output));
        // Decoding fills from address 0 with 0xFF, so the expected image is offset bytes of 0xFF
        // and then the data.
        Bytes expected(static_cast<std::size_t>(offset), 0xFF);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        const DecodeResult result = decode(format, readFile(out), maxBytes);
        QVERIFY2(result.ok(),
                 result.ok() ? "" : qPrintable(QString("line %1").arg(result.error->line)));
        QVERIFY(result.bytes == expected);
    }

    void weReadWhatIntelHexWrites() {
        const QString python = pythonWithIntelHex();
        if (python.isEmpty()) {
            QSKIP("Python's intelhex not found (Debian package python3-intelhex)");
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("theirs.hex");
        // The script writes a file with a gap and with data past 0x20000, which expectedWithGap
        // rebuilds byte for byte.
        QVERIFY(run(python, {"-c", pythonWriteHexWithGap, path}));
        const DecodeResult result = decode(FileFormat::IntelHex, readFile(path), maxBytes);
        QVERIFY(result.ok());
        QVERIFY(result.bytes == expectedWithGap());
    }
};

// Unlike the checksum tests, this main creates a QCoreApplication, though no GUI one.
QTEST_GUILESS_MAIN(FormatsTest)
#include "formats_test.moc"
