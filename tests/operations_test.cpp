// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bytes.h"
#include "Rig.h"
#include "TestMain.h"
#include "TestPrinting.h"
#include "app/ToolBar.h"
#include "catalogue/Catalogue.h"
#include "texts/UserTexts.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace korvanel;
using namespace korvanel::test;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::string>;

// The four operations a test starts, each through the window's own menu handler in perform, so a
// test names the operation and not the click.
enum class Op { Program, Verify, Blank, Read };
// Ways the unit fails in unitFailsDuringAReadingOperation: switched off before the start,
// readiness for the command delayed past the watchdog's second tick, silent after 40 bytes, or
// switched off 20 ms into the run.
enum class Fault { OffBeforeStart, CommandNotReady, SilentAfter40, OffMidRun };
using Command = std::function<void(Rig&)>;

// The user texts are copied into std::string once so that they compare directly with the entries
// of the alert log and the status history, which the rig keeps as std::string.
const std::string ok(texts::statusOk);
const std::string lost(texts::programmerLost);
const std::string programmingStatus(texts::statusProgramming);
const std::string verifyingStatus(texts::statusVerifying);
const std::string blankStatus(texts::statusBlankCheck);
const std::string readingStatus(texts::statusReading);
const std::string verifyFailed(texts::verifyFailed);
const std::string notBlank(texts::chipNotBlank);

// Narrows an int to a byte for the command bytes: for code 1, u8(1 + 0x80) gives 0x81, the byte
// that starts a read of that part.
std::uint8_t u8(int value) {
    return static_cast<std::uint8_t>(value);
}

// Distinct neighbouring values, 0x00 among them for seed 0, so a byte out of place shows.
Bytes filled(int n, std::uint8_t value = 0xFF) {
    // Every one of the n bytes holds value; the default 0xFF is what the blank check accepts and
    // what a programming sends for each address past the image.
    return Bytes(static_cast<std::size_t>(n), value);
}

// Concatenates the parts in the order given; an empty list gives no bytes. The tests build the
// expected line with it, start and command bytes first.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Bytes first to last, counted from 1 as the buffer counts them.
Bytes slice(const Bytes& bytes, int first, int last) {
    // Both ends count, so slice(b, 34, 64) holds 31 bytes, b[33] to b[63]; first must be at least
    // 1 and last at most the size, or the iterators leave the vector.
    return Bytes(bytes.begin() + (first - 1), bytes.begin() + last);
}

// Every bit inverted at the given 1-based addresses.
Bytes changed(Bytes bytes, std::initializer_list<int> addresses) {
    for (int addr : addresses) {
        // at() throws for an address past the end, so a row that names a wrong address fails
        // instead of writing outside the bytes.
        auto& byte = bytes.at(static_cast<std::size_t>(addr - 1));
        // XOR with 0xFF flips all eight bits, so the changed byte differs from the old one
        // whatever it held: 0xFF becomes 0x00, 0x12 becomes 0xED.
        byte = u8(byte ^ 0xFF);
    }
    return bytes;
}

// Each byte flipped, so every address of the chip differs from the buffer: the row that expects
// 100 % uses it.
Bytes inverted(Bytes bytes) {
    for (auto& byte : bytes) {
        byte = u8(byte ^ 0xFF);
    }
    return bytes;
}

// Dereferences what findPart returns, so family and position must name a part the catalogue lists.
std::uint8_t codeOf(int family, int position) {
    return findPart(family, position)->code;
}

// The status text an operation shows while it runs; Read breaks out of the switch and shares the
// final return, so every value of Op yields a text.
std::string runningStatus(Op op) {
    switch (op) {
    case Op::Program:
        return programmingStatus;
    case Op::Verify:
        return verifyingStatus;
    case Op::Blank:
        return blankStatus;
    case Op::Read:
        break;
    }
    return readingStatus;
}

// Two upper-case hex digits and a space per byte, so {0x11, 0x81} gives "11 81 "; the four chars
// of text hold those three and the terminator.
std::string hex(const Bytes& bytes) {
    std::string out;
    for (auto byte : bytes) {
        char text[4];
        std::snprintf(text, sizeof text, "%02X ", byte);
        out += text;
    }
    return out;
}

// Brackets around each text keep empty entries visible: {"a", ""} gives "[a][]", where plain
// joining could not tell it from {"a"}.
std::string joined(const Texts& texts) {
    std::string out;
    for (const auto& text : texts) {
        out += "[" + text + "]";
    }
    return out;
}

// The buffer and everything that describes it to the user.
struct BufferShown {
    // The buffer's contents, then the texts and the save state the window shows for them; a
    // command refused or an operation that only reads must leave all four as they were.
    Bytes bytes;
    std::string source;
    std::string caption;
    bool saveEnabled = false;
    // Defaulted equality compares all four members, so QCOMPARE on two BufferShown values fails
    // when any one differs.
    bool operator==(const BufferShown&) const = default;
};

// Thrown by the tick handler when a run has used up its budget of ticks, and caught in perform, so
// a wait that never ends fails the test instead of hanging it.
struct StillWaiting {};

// A part selected on a programmer identified on COM1.
struct OperationRig : Rig {
    // The programmer is identified and the part selected before the counting handler is installed;
    // ticksLeft starts at 0, so a tick that reaches this handler outside perform throws at once.
    OperationRig(int family, int position) {
        startIdentified();
        select(family, position);
        // A wait that never gives up would tick on for ever; the longest run here needs about
        // 1100 ticks.
        timer.setTickHandler([this] {
            // The count drops before the test: with the 5000 that perform sets, the first 5000
            // ticks reach the form's Timer1_Timer and the 5001st throws.
            if (--ticksLeft < 0) {
                throw StillWaiting{};
            }
            form.Timer1_Timer();
        });
    }

    int ticksLeft = 0;

    // Drops what the preparation showed and sent, so only the operation's own traces remain.
    void forget() {
        // Clears the alert log, the unit's line record and the window's histories, so every later
        // check sees only what the operation itself did.
        alerts.log.clear();
        simulator.clearRecord();
        view.statusHistory.clear();
        view.statusStyleHistory.clear();
        view.percentHistory.clear();
        view.progressHistory.clear();
    }

    Bytes buffer() const {
        // The form's buffer is copied into a plain byte vector so that it compares with the
        // expected Bytes.
        const auto bytes = form.state().buf.bytes();
        return Bytes(bytes.begin(), bytes.end());
    }

    BufferShown bufferShown() const {
        return {buffer(), view.bufferSource, view.caption, view.saveEnabled};
    }

    // Bytes the unit has delivered up to now: where an operation stopped reading.
    int receivedByNow() const {
        // Counts the unit's bytes to the host whose time is not after now; a byte recorded with a
        // later time is still on its way and not yet received.
        int count = 0;
        for (const auto& event : simulator.record()) {
            if (event.kind == LineEvent::Kind::DeviceToHost && event.time <= clock.now()) {
                ++count;
            }
        }
        return count;
    }

    // The time of the last byte to the host in record order, or 0 when there is none; the tests
    // measure the quiet time before the watchdog's message from it.
    Nanos lastByteToHost() const {
        Nanos last = 0;
        for (const auto& event : simulator.record()) {
            if (event.kind == LineEvent::Kind::DeviceToHost) {
                last = event.time;
            }
        }
        return last;
    }

    // Everything an operation leaves behind that a user or the unit could notice.
    Texts outcome() const {
        // Collects, as text, every trace of a run that a user or the unit could notice, so that
        // two runs compare in one QCOMPARE and a difference shows which trace differs.
        const auto& s = form.state();
        std::string positions;
        std::string shownPositions;
        // Families are counted from 1 to familyCount, so the form's and the view's list positions
        // are read from index 1 upward.
        for (int f = 1; f <= familyCount; ++f) {
            positions += std::to_string(s.listPosition[static_cast<std::size_t>(f)]) + " ";
            shownPositions += std::to_string(view.listPosition[static_cast<std::size_t>(f)]) + " ";
        }
        std::string pressed;
        for (bool down : view.pressed) {
            pressed += down ? '1' : '0';
        }
        std::string ports;
        for (bool checked : view.portChecked) {
            ports += checked ? '1' : '0';
        }
        // The entries keep a fixed order: bytes each way, alerts, statuses, percentages, then the
        // window's controls, the port, the dialogs and files, the timer and the clock.
        return {
            "from host " + hex(simulator.bytesFromHost()),
            "to host " + hex(simulator.bytesToHost()),
            "log " + joined(alerts.log),
            "statuses " + joined(view.statusHistory),
            "percents " + joined(view.percentHistory),
            "status " + view.status + " progress " + std::to_string(view.progress) + " prc " +
                view.percentText,
            "pressed " + pressed,
            "buffer " + hex(buffer()) + "source " + view.bufferSource + " caption " + view.caption +
                " save " + std::to_string(view.saveEnabled),
            "family " + std::to_string(s.curFamily) + " front " + std::to_string(view.frontList) +
                " name " + view.selectedName,
            "positions " + positions + "shown " + shownPositions,
            "suffix " + std::to_string(s.suffixChecked) + " shown " +
                std::to_string(view.suffixChecked),
            "port " + std::to_string(link.commPort()) + " open " + std::to_string(link.portOpen()) +
                " checked " + ports,
            "about " + std::to_string(view.aboutCount) + " dialogs " +
                std::to_string(dialog.shown.size()) + " files " +
                std::to_string(files.files.size()),
            "timer " + std::to_string(timer.enabled()) + " progOk " + std::to_string(s.progOk) +
                " busy " + std::to_string(view.busy),
            "time " + std::to_string(clock.now()),
        };
    }
};

// True when the command ended the program.
bool perform(OperationRig& rig, Op op) {
    // A fresh budget of 5000 ticks for each run, well above the roughly 1100 the longest run here
    // needs, so only a wait that never ends runs into it.
    rig.ticksLeft = 5000;
    try {
        // Returns what rig.run returns: true when the command ended the program, as leaving while
        // an operation runs does.
        return rig.run([&] {
            switch (op) {
            case Op::Program:
                rig.form.mnuProgram_Click();
                break;
            case Op::Verify:
                rig.form.mnuVerify_Click();
                break;
            case Op::Blank:
                rig.form.mnuBlank_Click();
                break;
            case Op::Read:
                rig.form.mnuRead_Click();
                break;
            }
        });
    } catch (const StillWaiting&) {
        // qFail records the failure with this file and line; the false that follows lets the
        // caller's QVERIFY pass, so the failure reported is this one.
        QTest::qFail("the operation never stopped waiting", __FILE__, __LINE__);
        return false;
    }
}

// The state between operations: nothing pressed, no progress, no watchdog, commands accepted.
void expectIdle(const OperationRig& rig) {
    // The bar is at 0 and its text empty: an operation that ended normally or by a fault must
    // leave both cleared.
    QCOMPARE(rig.view.progress, 0);
    QCOMPARE(rig.view.percentText, "");
    // Walks the button indices from program to read, so these must stay adjacent in the button
    // numbering.
    for (int index = button::program; index <= button::read; ++index) {
        QVERIFY2(!rig.view.pressed[static_cast<std::size_t>(index)],
                 ("button " + std::to_string(index)).c_str());
    }
    QVERIFY(!rig.timer.enabled());
    QVERIFY(!rig.form.busy());
    QVERIFY(!rig.view.busy);
    QCOMPARE(rig.view.statusStyle, StatusStyle::Normal);
}

// False when a byte left the host while the unit held DSR low.
bool everyByteWaitedForReadiness(const std::vector<LineEvent>& record) {
    // Only the DSR edges are kept, in record order, so that each host byte can look up the level
    // at its own moment without scanning the whole record again.
    std::vector<std::pair<Nanos, bool>> edges;
    for (const auto& event : record) {
        if (event.kind == LineEvent::Kind::DsrRise || event.kind == LineEvent::Kind::DsrFall) {
            edges.emplace_back(event.time, event.kind == LineEvent::Kind::DsrRise);
        }
    }
    // DSR counts as high before the first edge, as it is once the unit was identified.
    bool level = true;
    std::size_t next = 0;
    for (const auto& event : record) {
        if (event.kind != LineEvent::Kind::HostToDevice) {
            continue;
        }
        // A host byte is recorded once it has left, one byte time after it was written; the level
        // that counts is the one at the moment of writing.
        const Nanos leftHost = event.time - byteTime;
        // The index only moves forward, so host bytes must come in time order; an edge at the very
        // instant of writing counts, so a rise at that instant counts as ready.
        for (; next < edges.size() && edges[next].first <= leftHost; ++next) {
            level = edges[next].second;
        }
        if (!level) {
            return false;
        }
    }
    return true;
}

// What the window showed at one moment inside a running operation.
struct Probe {
    // taken stays false unless the scheduled event fired, so a check on probe.taken shows whether
    // the moment fell inside the run.
    bool taken = false;
    std::array<bool, 21> pressed{};
    std::string status;
    bool busy = false;
};

// The event captures rig and probe by reference, so both must live until the clock reaches the
// delay or the rig is gone.
void probeAt(Rig& rig, Nanos delay, Probe& probe) {
    rig.at(delay, [&rig, &probe] {
        probe = {true, rig.view.pressed, rig.view.status, rig.view.busy};
    });
}

// The simulator still raises DSR at the end of a write that was under way when it was
// switched off, so the switch is thrown only while no write is pending.
void switchOffBetweenWrites(Rig& rig, Nanos delay) {
    // Where DSR is low a write is pending; the event schedules itself again a quarter of a byte
    // time later until it finds DSR high, then switches the unit off.
    rig.at(delay, [&rig] {
        if (rig.simulator.dsr()) {
            rig.simulator.setSwitchedOn(false);
        } else {
            switchOffBetweenWrites(rig, byteTime / 4);
        }
    });
}

// The smallest and the largest part, with the last percentage shown before 100.
struct PartRow {
    // One part of the catalogue with its size in bytes, its code and lastPercent, the last
    // percentage shown before the text clears.
    const char* name;
    int family;
    int position;
    int size;
    int code;
    const char* lastPercent;
};
// For 32 bytes, 31 of 32 is 96.875 % and shows as 96 %; for 32768 bytes, 32767 of 32768 shows as
// 99 %: the percentage is truncated.
constexpr PartRow partRows[] = {{"93C06/LC06, 32 bytes", 2, 0, 32, 10, "96 %"},
                                {"24LC256, 32 KiB", 1, 8, 32768, 9, "99 %"}};

// Columns in the order of PartRow's fields after the name, which addPartRows and
// verificationAndBlankCheck_data feed in that same order.
void addPartColumns() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("code");
    QTest::addColumn<std::string>("lastPercent");
}

// One row per entry of partRows, tagged with its name, for the tests that run the same on the
// smallest and the largest part.
void addPartRows() {
    addPartColumns();
    for (const PartRow& part : partRows) {
        QTest::newRow(part.name) << part.family << part.position << part.size << part.code
                                 << std::string(part.lastPercent);
    }
}

} // namespace

// Declaring these types as metatypes lets them be used as QTest data columns and read back with
// QFETCH.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(korvanel::OperationKind)
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(std::vector<int>)

namespace QTest {
// QCOMPARE prints this when two BufferShown values differ; the hex is cut to 150 characters, the
// first 50 bytes, so a 32 KiB buffer does not flood the log.
template <> inline char* toString(const BufferShown& shown) {
    return qstrdup(("buffer " + hex(shown.bytes).substr(0, 150) + "source \"" + shown.source +
                    "\" caption \"" + shown.caption + "\" save " +
                    std::to_string(shown.saveEnabled))
                       .c_str());
}
} // namespace QTest

// Whole runs of each operation on the smallest and the largest part.
class CompleteRunTest : public QObject {
    Q_OBJECT

  private slots:
    // The same two parts as the reading and checking runs, through addPartRows.
    void programming_data() { addPartRows(); }
    void programming() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(int, size);
        QFETCH(int, code);
        OperationRig rig(family, position);
        // The buffer fills the whole chip, so no padding follows the data and the verification
        // reads back exactly these bytes.
        const Bytes buffer = pattern(size, 1);
        rig.loadBuffer(buffer);
        rig.forget();
        Probe probe;
        // Ten milliseconds in, the programming's data is still going, so the probe sees the window
        // as it is during the run.
        probeAt(rig, 10 * ms, probe);

        // false: the programming ends normally and leaves the program running.
        QVERIFY(!perform(rig, Op::Program));

        // The start byte 0x11 and the part's code, every data byte, then 0x11 and the code plus
        // 0x80, which starts the verification; for the 93C06, code 10, that is 0x11 0x0A, then
        // 0x11 0x8A.
        QCOMPARE(rig.simulator.bytesFromHost(),
                 join({{0x11, u8(code)}, buffer, {0x11, u8(code + 0x80)}}));
        QVERIFY(everyByteWaitedForReadiness(rig.simulator.record()));
        // The verification that follows reads back what was written.
        QCOMPARE(rig.simulator.bytesToHost(), buffer);
        QVERIFY(probe.taken);
        QVERIFY(probe.pressed[button::program]);
        QCOMPARE(probe.status, programmingStatus);
        // The data end at 100 %; the bar drops to 0 when the verification starts, before its
        // first byte, and each percentage is shown once per phase, not once per byte.
        const auto& bar = rig.view.progressHistory;
        // The first 100 on the bar ends the programming's data; the next entry must be 0, the
        // verification's start.
        const auto full = std::find(bar.begin(), bar.end(), 100);
        QVERIFY(full != bar.end() && full + 1 != bar.end());
        QCOMPARE(*(full + 1), 0);
        // The percent texts run one entry behind the bar's values, so the "100 %" that matches the
        // bar's 100 sits one index earlier.
        QCOMPARE(rig.view.percentHistory.at(static_cast<std::size_t>(full - bar.begin()) - 1),
                 "100 %");
        // About one value per percentage and phase, two phases of 0 to 100 plus a few; per byte,
        // the 32 KiB part would have thousands.
        QVERIFY(bar.size() <= 2 * 103);
        QCOMPARE(rig.view.statusHistory, (Texts{programmingStatus, verifyingStatus, ok}));
        QCOMPARE(rig.view.status, ok);
        // Two beeps, where a verification or a blank check on its own gives one.
        QCOMPARE(rig.alerts.log, (Texts{"beep", "beep"}));
        expectIdle(rig);
    }

    // Both read the chip back and leave the buffer as it was: the verification of a chip that
    // matches the buffer, the blank check of a new chip.
    void verificationAndBlankCheck_data() {
        // Each operation runs on each part: four rows, the part's columns following the
        // operation's.
        QTest::addColumn<Op>("op");
        addPartColumns();
        for (const auto& [op, name] :
             {std::pair{Op::Verify, "verification"}, std::pair{Op::Blank, "blank check"}}) {
            for (const PartRow& part : partRows) {
                QTest::addRow("%s, %s", name, part.name)
                    << op << part.family << part.position << part.size << part.code
                    << std::string(part.lastPercent);
            }
        }
    }
    void verificationAndBlankCheck() {
        QFETCH(Op, op);
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(int, size);
        QFETCH(int, code);
        QFETCH(std::string, lastPercent);
        OperationRig rig(family, position);
        // For the verification chip and buffer hold the same bytes, so it must pass; for the blank
        // check the chip is left as the simulator holds it and the buffer is a 40-byte image it
        // must not touch.
        if (op == Op::Verify) {
            const Bytes chip = pattern(size, 2);
            rig.simulator.memory(u8(code)) = chip;
            rig.loadBuffer(chip);
        } else {
            rig.loadBuffer(pattern(40, 4));
        }
        const BufferShown before = rig.bufferShown();
        rig.forget();
        Probe probe;
        probeAt(rig, 10 * ms, probe);

        QVERIFY(!perform(rig, op));

        // Both operations send only the start byte and the read command, code plus 0x80, and
        // nothing after it.
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, u8(code + 0x80)}));
        // The whole chip comes back, for the blank check too, although its buffer holds only 40
        // bytes.
        QCOMPARE(rig.receivedByNow(), size);
        QVERIFY(probe.pressed[op == Op::Verify ? button::verify : button::blank]);
        QCOMPARE(probe.status, runningStatus(op));
        // No "100 %" appears: the last percentage is the one after all but the last byte, then the
        // text clears.
        QCOMPARE(Texts(rig.view.percentHistory.end() - 2, rig.view.percentHistory.end()),
                 (Texts{lastPercent, ""}));
        QCOMPARE(rig.view.statusHistory, (Texts{runningStatus(op), ok}));
        QCOMPARE(rig.alerts.log, Texts{"beep"});
        // Neither operation changes the buffer or how the window describes it.
        QCOMPARE(rig.bufferShown(), before);
        expectIdle(rig);
    }

    // The largest row also shows that a 32 KiB transfer keeps the watchdog quiet.
    void reading_data() { addPartRows(); }
    void reading() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(int, size);
        QFETCH(int, code);
        QFETCH(std::string, lastPercent);
        OperationRig rig(family, position);
        // The chip holds a pattern other than the buffer's, so a read that left any old byte would
        // show.
        const Bytes chip = pattern(size, 5);
        rig.simulator.memory(u8(code)) = chip;
        // A 7-byte buffer before the read, so the check below proves the read replaced it and did
        // not merely fill it.
        rig.loadBuffer(pattern(7, 6));
        rig.forget();
        Probe probe;
        probeAt(rig, 10 * ms, probe);

        QVERIFY(!perform(rig, Op::Read));

        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, u8(code + 0x80)}));
        // The buffer now holds exactly the chip, its size included.
        QCOMPARE(rig.buffer(), chip);
        QVERIFY(probe.pressed[button::read]);
        QCOMPARE(probe.status, readingStatus);
        QCOMPARE(Texts(rig.view.percentHistory.end() - 2, rig.view.percentHistory.end()),
                 (Texts{lastPercent, ""}));
        QCOMPARE(rig.view.statusHistory, (Texts{readingStatus, ok}));
        QCOMPARE(rig.alerts.log, Texts{"beep"});
        // The buffer is described as coming from the chip, with the plain title and saving
        // enabled.
        QCOMPARE(rig.view.bufferSource, std::string(texts::bufferFromChip));
        QCOMPARE(rig.view.caption, std::string(texts::titleText));
        QVERIFY(rig.view.saveEnabled);
        // A read that ended normally leaves the programmer counted as present.
        QVERIFY(rig.form.state().progOk);
        expectIdle(rig);
    }
};

// What all four operations share: the command byte, refusals, readiness, faults of the unit,
// and what the user may do while one runs.
class OperationFrameTest : public QObject {
    Q_OBJECT

  private slots:
    // The command byte per operation: MDA2062 has code 0, so programming sends 0 and the reading
    // operations 128; the 93C57 sends 108 with the suffix box ticked, 236 for reading, and 204,
    // that is 76 + 128, without it.
    void commandByte_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("suffix");
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("command");
        QTest::newRow("MDA2062 programming") << 4 << 0 << false << Op::Program << 0;
        QTest::newRow("MDA2062 verification") << 4 << 0 << false << Op::Verify << 128;
        QTest::newRow("MDA2062 blank check") << 4 << 0 << false << Op::Blank << 128;
        QTest::newRow("MDA2062 reading") << 4 << 0 << false << Op::Read << 128;
        QTest::newRow("93C57 X programming") << 2 << 3 << true << Op::Program << 108;
        QTest::newRow("93C57 X verification") << 2 << 3 << true << Op::Verify << 236;
        QTest::newRow("93C57 X blank check") << 2 << 3 << true << Op::Blank << 236;
        QTest::newRow("93C57 X reading") << 2 << 3 << true << Op::Read << 236;
        QTest::newRow("93C57 without X reading") << 2 << 3 << false << Op::Read << 204;
    }

    void commandByte() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(bool, suffix);
        QFETCH(Op, op);
        QFETCH(int, command);
        OperationRig rig(family, position);
        // Sets the suffix box the way a click does; for the MDA2062 rows it is left unticked.
        rig.form.s93x_Click(suffix);
        rig.forget();

        QVERIFY(!perform(rig, op));

        const Bytes line = rig.simulator.bytesFromHost();
        QVERIFY(line.size() >= 2);
        // Each operation begins with the start byte 0x11 and then its command byte.
        QCOMPARE(Bytes(line.begin(), line.begin() + 2), (Bytes{0x11, u8(command)}));
        if (op == Op::Program) {
            // A programming ends with 0x11 and the command plus 0x80, the start of the
            // verification that follows it.
            QCOMPARE(Bytes(line.end() - 2, line.end()), (Bytes{0x11, u8(command + 0x80)}));
        }
        // The unit understood the byte: the run came to its normal end.
        QCOMPARE(rig.view.status, ok);
    }

    // The 24C01 has 128 bytes, so 129 is one too many; the DSR row exists only for programming,
    // since verification waits for DSR under the watchdog before it sends anything.
    void refusals_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<bool>("noPart");
        QTest::addColumn<bool>("switchedOff");
        QTest::addColumn<std::string>("message");
        const std::string noPart(texts::noPartSelected);
        const std::string tooLarge(texts::bufferTooLargeForChip);
        QTest::newRow("programming, no part") << Op::Program << 128 << true << false << noPart;
        QTest::newRow("verification, no part") << Op::Verify << 128 << true << false << noPart;
        QTest::newRow("blank check, no part") << Op::Blank << 128 << true << false << noPart;
        QTest::newRow("reading, no part") << Op::Read << 128 << true << false << noPart;
        QTest::newRow("programming, one byte too many")
            << Op::Program << 129 << false << false << tooLarge;
        QTest::newRow("verification, one byte too many")
            << Op::Verify << 129 << false << false << tooLarge;
        QTest::newRow("programming, DSR low") << Op::Program << 128 << false << true << lost;
    }

    // Each refusal is checked to leave nothing behind: no byte sent, no time spent, no status, the
    // buffer as it was and the programmer still counted as present.
    void refusals() {
        QFETCH(Op, op);
        QFETCH(int, bufferSize);
        QFETCH(bool, noPart);
        QFETCH(bool, switchedOff);
        QFETCH(std::string, message);
        OperationRig rig(1, 0);
        rig.loadBuffer(pattern(bufferSize));
        if (noPart) {
            // Position -1 leaves the family with no part selected.
            rig.form.DEVICE_Click(1, -1);
        }
        rig.simulator.setSwitchedOn(!switchedOff);
        rig.forget();
        const BufferShown before = rig.bufferShown();
        const Nanos startedAt = rig.clock.now();

        QVERIFY(!perform(rig, op));

        // A beep, then the message that names the reason.
        QCOMPARE(rig.alerts.log, (Texts{"beep", message}));
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes{});
        // No time passed: the refusal comes before any wait on the unit.
        QCOMPARE(rig.clock.now(), startedAt);
        QVERIFY(rig.view.statusHistory.empty());
        QCOMPARE(rig.bufferShown(), before);
        QVERIFY(rig.form.state().progOk);
        expectIdle(rig);
    }

    // The unit may take its time after the start byte, as long as it is ready before the
    // watchdog's second tick; the command byte must not leave before it is.
    void commandByteWaitsForReadiness() {
        OperationRig rig(1, 0);
        // 250 ms is before the watchdog's second tick at 300 ms (six ticks make 900 ms, so one is
        // 150 ms); the command byte must wait for it.
        rig.simulator.config().commandDsrDelay = 250 * ms;
        rig.forget();

        QVERIFY(!perform(rig, Op::Read));

        // Only the start byte and 0x81, the 24C01's read command; the read goes on normally.
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, 0x81}));
        QVERIFY(everyByteWaitedForReadiness(rig.simulator.record()));
        QCOMPARE(rig.view.status, ok);
        QCOMPARE(rig.alerts.log, Texts{"beep"});
    }

    void unitFailsDuringAReadingOperation_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Bytes>("fromHost");
        QTest::addColumn<bool>("statusShown");
        // Names paired with operations, so that each fault gets one row per reading operation.
        const struct {
            const char* name;
            Op op;
        } ops[] = {{"verification", Op::Verify}, {"blank check", Op::Blank}, {"reading", Op::Read}};
        for (const auto& [name, op] : ops) {
            const auto row = [name](const char* fault) -> QTestData& {
                return QTest::newRow((std::string(name) + ", " + fault).c_str());
            };
            // Verification waits for DSR under the watchdog before it sends anything.
            row("switched off before") << op << Fault::OffBeforeStart
                                       << (op == Op::Verify ? Bytes{} : Bytes{0x11}) << false;
            // Readiness delayed 400 ms, past the second tick: the start byte goes out and the
            // command byte never does.
            row("not ready for the command")
                << op << Fault::CommandNotReady << Bytes{0x11} << false;
            // Both faults come after the command, so both bytes are on the line.
            row("silent after 40 bytes") << op << Fault::SilentAfter40 << Bytes{0x11, 0x81} << true;
            row("switched off mid-run") << op << Fault::OffMidRun << Bytes{0x11, 0x81} << true;
        }
    }

    void unitFailsDuringAReadingOperation() {
        QFETCH(Op, op);
        QFETCH(Fault, fault);
        QFETCH(Bytes, fromHost);
        QFETCH(bool, statusShown);
        OperationRig rig(1, 0);
        // Chip and buffer hold the same bytes, so any failure comes from the fault and not from a
        // difference.
        rig.simulator.memory(1) = pattern(128, 3);
        rig.loadBuffer(pattern(128, 3));
        const BufferShown before = rig.bufferShown();
        switch (fault) {
        case Fault::OffBeforeStart:
            rig.simulator.setSwitchedOn(false);
            break;
        case Fault::CommandNotReady:
            rig.simulator.config().commandDsrDelay = 400 * ms;
            break;
        case Fault::SilentAfter40:
            rig.simulator.config().silentAfter = 40;
            break;
        case Fault::OffMidRun:
            // Twenty milliseconds into the run, while the chip is being read.
            rig.at(20 * ms, [&] { rig.simulator.setSwitchedOn(false); });
            break;
        }
        rig.forget();
        const Nanos startedAt = rig.clock.now();
        Nanos shownAt = 0;
        // Notes the clock while the message is open, the moment the user is told.
        rig.alerts.whileShown = [&](const std::string&) { shownAt = rig.clock.now(); };

        QVERIFY(!perform(rig, op));

        // The programmer-lost message, then a beep.
        QCOMPARE(rig.alerts.log, (Texts{lost, "beep"}));
        QCOMPARE(rig.simulator.bytesFromHost(), fromHost);
        if (fault == Fault::SilentAfter40) {
            QCOMPARE(rig.simulator.bytesToHost().size(), std::size_t{40});
        }
        if (statusShown) {
            // After bytes have come, the message follows more than one watchdog tick of silence,
            // at most two: 150 ms < quiet ≤ 300 ms.
            const Nanos quiet = shownAt - rig.lastByteToHost();
            QVERIFY(quiet > 150 * ms && quiet <= 300 * ms);
            QCOMPARE(rig.view.statusHistory, (Texts{runningStatus(op), ""}));
        } else {
            // Before any data, the message comes exactly 300 ms after the start, the watchdog's
            // second tick.
            QCOMPARE(shownAt - startedAt, 300 * ms);
            QCOMPARE(rig.view.statusHistory, Texts{""});
        }
        QCOMPARE(rig.view.status, "");
        QCOMPARE(rig.bufferShown(), before);
        // A lost unit is no longer counted as present.
        QVERIFY(!rig.form.state().progOk);
        expectIdle(rig);
    }

    void commandsWhileRunningAreRefused_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<Command>("command");
        // Each command is what the user could do while an operation runs: change the buffer, start
        // another operation, pick another family, part, suffix or port, or open the about box.
        const Command clear = [](Rig& rig) { rig.form.mnuClear_Click(); };
        const Command load = [](Rig& rig) { rig.loadBuffer(pattern(20, 9)); };
        const Command save = [](Rig& rig) {
            // The dialog is given an answer, so had the save not been refused it would have run
            // without waiting; the dialog count in outcome shows whether it was shown.
            rig.dialog.answers.push_back(FileChoice{"/data/out.bin", "out.bin"});
            rig.form.mnuSave_Click();
        };
        const Command program = [](Rig& rig) { rig.form.mnuProgram_Click(); };
        const Command verify = [](Rig& rig) { rig.form.mnuVerify_Click(); };
        const Command blank = [](Rig& rig) { rig.form.mnuBlank_Click(); };
        const Command read = [](Rig& rig) { rig.form.mnuRead_Click(); };
        const Command readButton = [](Rig& rig) { rig.form.Toolbar1_ButtonClick(12, "readch"); };
        const Command family = [](Rig& rig) { rig.form.Toolbar1_ButtonClick(18, "mware"); };
        const Command part = [](Rig& rig) {
            // The view's list is moved first, as a real click moves it, then the form is told.
            rig.view.setListPosition(1, 5);
            rig.form.DEVICE_Click(1, 5);
        };
        const Command suffix = [](Rig& rig) {
            rig.view.setSuffixChecked(true);
            rig.form.s93x_Click(true);
        };
        const Command port = [](Rig& rig) { rig.form.selcom_Click(2); };
        const Command about = [](Rig& rig) { rig.form.mnuAutor_Click(); };

        QTest::newRow("reading: clear") << Op::Read << 20 << clear;
        QTest::newRow("reading: load") << Op::Read << 20 << load;
        QTest::newRow("reading: save") << Op::Read << 20 << save;
        QTest::newRow("reading: programming") << Op::Read << 20 << program;
        QTest::newRow("reading: verification") << Op::Read << 20 << verify;
        QTest::newRow("reading: blank check") << Op::Read << 20 << blank;
        QTest::newRow("reading: reading again") << Op::Read << 20 << read;
        QTest::newRow("reading: read button") << Op::Read << 20 << readButton;
        QTest::newRow("reading: family button") << Op::Read << 20 << family;
        QTest::newRow("reading: other part") << Op::Read << 20 << part;
        QTest::newRow("reading: suffix box") << Op::Read << 20 << suffix;
        QTest::newRow("reading: port") << Op::Read << 20 << port;
        QTest::newRow("reading: about") << Op::Read << 20 << about;
        // Delay 0: the command arrives at the very start, before any byte went out.
        QTest::newRow("reading: clear during the start") << Op::Read << 0 << clear;
        QTest::newRow("programming: clear") << Op::Program << 20 << clear;
        QTest::newRow("programming: load") << Op::Program << 20 << load;
        QTest::newRow("programming: other part") << Op::Program << 20 << part;
        QTest::newRow("programming: reading") << Op::Program << 20 << read;
        QTest::newRow("programming: load during the start") << Op::Program << 0 << load;
        QTest::newRow("verification: load") << Op::Verify << 20 << load;
        QTest::newRow("verification: family button") << Op::Verify << 20 << family;
        QTest::newRow("blank check: programming") << Op::Blank << 20 << program;
        QTest::newRow("blank check: other part") << Op::Blank << 20 << part;
    }

    // The same run with and without the command must leave the same traces.
    void commandsWhileRunningAreRefused() {
        QFETCH(Op, op);
        QFETCH(int, delayMs);
        QFETCH(Command, command);
        // Both runs start from the same chip, buffer and cleared traces, so any difference comes
        // from the command.
        const auto prepare = [](OperationRig& rig) {
            rig.simulator.memory(1) = pattern(128, 5);
            rig.loadBuffer(pattern(128, 3));
            rig.forget();
        };
        OperationRig reference(1, 0);
        prepare(reference);
        QVERIFY(!perform(reference, op));

        OperationRig rig(1, 0);
        prepare(rig);
        bool busyAtCommand = false;
        bool commandRan = false;
        // The command runs from the clock at its delay, in the middle of the operation's own
        // waiting.
        rig.at(delayMs * ms, [&] {
            commandRan = true;
            busyAtCommand = rig.view.busy;
            command(rig);
        });
        QVERIFY(!perform(rig, op));

        QVERIFY(commandRan);
        // The window showed busy when the command came, so the command really fell inside the run.
        QVERIFY(busyAtCommand);
        // Same visible traces and the same line record to the nanosecond: the refused command
        // changed nothing.
        QCOMPARE(rig.outcome(), reference.outcome());
        QVERIFY(rig.simulator.record() == reference.simulator.record());
    }

    void leavingWhileRunningEndsAtOnce_data() {
        QTest::addColumn<Op>("op");
        QTest::newRow("programming") << Op::Program;
        QTest::newRow("verification") << Op::Verify;
        QTest::newRow("blank check") << Op::Blank;
        QTest::newRow("reading") << Op::Read;
    }

    void leavingWhileRunningEndsAtOnce() {
        QFETCH(Op, op);
        OperationRig rig(1, 0);
        rig.simulator.memory(1) = pattern(128, 5);
        rig.loadBuffer(pattern(128, 3));
        rig.forget();
        // The exit comes 20 ms in, while each of the four operations is still running.
        const Nanos leaveAt = rig.clock.now() + 20 * ms;
        rig.at(20 * ms, [&] { rig.form.mnuExit_Click(); });

        // true: the exit command ended the program from inside the operation.
        QVERIFY(perform(rig, op));

        QVERIFY(rig.programExit.ended);
        // The program ended at the moment of the exit, with no wait for the unit.
        QCOMPARE(rig.clock.now(), leaveAt);
        QVERIFY(!rig.link.portOpen());
        // The port number is kept in the settings as the program ends.
        QCOMPARE(rig.settings.properties()["CommPort"], "1");
        QVERIFY(rig.alerts.log.empty());
        // Only the running status was shown; no result or message followed.
        QCOMPARE(rig.view.statusHistory, Texts{runningStatus(op)});
        QVERIFY(!rig.form.busy());
    }
};

class ProgrammingTest : public QObject {
    Q_OBJECT

  private slots:
    void dataOnTheLine_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<Bytes>("buffer");
        QTest::addColumn<Bytes>("data");
        // The same pattern in every length, so each row's expected line is a slice of the one
        // image.
        const Bytes b128 = pattern(128, 1);
        const Bytes b50 = pattern(50, 1);
        const Bytes b33 = pattern(33, 1);
        const Bytes b65 = pattern(65, 1);
        const Bytes b32 = pattern(32, 1);
        QTest::newRow("24C01, empty buffer") << 1 << 0 << Bytes{} << filled(128);
        QTest::newRow("24C01, one byte") << 1 << 0 << Bytes{0x00} << join({{0x00}, filled(127)});
        QTest::newRow("24C01, exactly the chip") << 1 << 0 << b128 << b128;
        // The MDA2062 leaves out bytes 33 and 65 of the image, counted from 1, so 126 of 128 go on
        // the line.
        QTest::newRow("MDA2062, 128 bytes")
            << 4 << 0 << b128
            << join({slice(b128, 1, 32), slice(b128, 34, 64), slice(b128, 66, 128)});
        QTest::newRow("MDA2062, 65 bytes")
            << 4 << 0 << b65 << join({slice(b65, 1, 32), slice(b65, 34, 64), filled(63)});
        // Fifty bytes: 32, then 34 to 50, 49 in all, then 78 bytes of 0xFF for addresses 51 to
        // 128, 127 bytes; address 65 lies in the padding and is sent.
        QTest::newRow("MDA2062, 50 bytes")
            << 4 << 0 << b50 << join({slice(b50, 1, 32), slice(b50, 34, 50), filled(78)});
        QTest::newRow("MDA2062, 33 bytes")
            << 4 << 0 << b33 << join({slice(b33, 1, 32), filled(95)});
        // Thirty-two bytes leave nothing out: all of them, then 96 bytes of 0xFF.
        QTest::newRow("MDA2062, 32 bytes") << 4 << 0 << b32 << join({b32, filled(96)});
        QTest::newRow("MDA2062, empty buffer") << 4 << 0 << Bytes{} << filled(128);
        // The left-out rule belongs to the MDA2062's code, not to its size.
        QTest::newRow("SDA(E)2506, 128 bytes") << 4 << 2 << b128 << b128;
    }

    void dataOnTheLine() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(Bytes, buffer);
        QFETCH(Bytes, data);
        OperationRig rig(family, position);
        // An empty buffer is left as the rig starts it, without a load.
        if (!buffer.empty()) {
            rig.loadBuffer(buffer);
        }
        rig.forget();
        const std::uint8_t code = codeOf(family, position);

        QVERIFY(!perform(rig, Op::Program));

        // The data lie between the start and command bytes and the verification's start byte and
        // command, code plus 0x80.
        QCOMPARE(rig.simulator.bytesFromHost(),
                 join({{0x11, code}, data, {0x11, u8(code + 0x80)}}));
        const auto& percents = rig.view.percentHistory;
        const auto full = std::find(percents.begin(), percents.end(), "100 %");
        QVERIFY(full != percents.end() && full + 1 != percents.end());
        // Only an empty buffer clears the percentage when the data ends.
        QCOMPARE(*(full + 1) == "", buffer.empty());
        QCOMPARE(rig.view.statusHistory, (Texts{programmingStatus, verifyingStatus, ok}));
        QCOMPARE(rig.alerts.log, (Texts{"beep", "beep"}));
        // Programming does not change the buffer; the padding goes only to the line.
        QCOMPARE(rig.buffer(), buffer);
        expectIdle(rig);
    }

    // The verification after programming compares every byte of the chip with what the
    // programming wrote; the F6 verification that follows still compares the image's length.
    void verificationAfterProgrammingCoversTheWholeChip_data() {
        // ignoresWritesFrom gives the first cell that keeps its old 0x00; -1 leaves it unset.
        // percentAtVerdict is the bar's value while the verdict's message is open.
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<Bytes>("image");
        QTest::addColumn<int>("ignoresWritesFrom"); // -1: every cell takes writes
        QTest::addColumn<Bytes>("data");
        QTest::addColumn<std::string>("verdict");
        QTest::addColumn<int>("percentAtVerdict");
        const Bytes b128 = pattern(128, 1);
        const Bytes b40 = pattern(40, 1);
        // 24C02, 256 bytes: cells 128 to 255 keep 0x00 against 0xFF sent, 128 of 256 differ, 50 %;
        // the first is 128, and the bar stands at 128 of 256, 50.
        QTest::newRow("24C02, 128-byte image, cells from 0x80 ignore writes")
            << 1 << 1 << b128 << 0x80 << join({b128, filled(128)})
            << std::string("Mesto prve greske na 128. adresi, ukupno 50% gresaka !!") << 50;
        // One cell of 256 differs: 0.39 % still shows as 1 %, and the bar at 255 of 256 shows 99.
        QTest::newRow("24C02, 128-byte image, last cell ignores writes")
            << 1 << 1 << b128 << 0xFF << join({b128, filled(128)})
            << std::string("Mesto prve greske na 255. adresi, ukupno 1% gresaka !!") << 99;
        QTest::newRow("24C02, 128-byte image, every cell takes writes")
            << 1 << 1 << b128 << -1 << join({b128, filled(128)}) << ok << 0;
        QTest::newRow("24C02, empty buffer, cells from 0x80 ignore writes")
            << 1 << 1 << Bytes{} << 0x80 << filled(256)
            << std::string("Mesto prve greske na 128. adresi, ukupno 50% gresaka !!") << 50;
        // Its two left-out bytes keep their old contents and never count, past the image too.
        QTest::newRow("MDA2062, 40-byte image, every cell takes writes")
            << 4 << 0 << b40 << -1 << join({slice(b40, 1, 32), slice(b40, 34, 40), filled(88)})
            << ok << 0;
        // Cells 64 to 127 keep 0x00, but 64 is a left-out address, so 63 of 128 count, 49 %; the
        // first counted is 65, and the bar at 65 of 128 shows 50.
        QTest::newRow("MDA2062, 40-byte image, cells from 64 ignore writes")
            << 4 << 0 << b40 << 64 << join({slice(b40, 1, 32), slice(b40, 34, 40), filled(88)})
            << std::string("Mesto prve greske na 65. adresi, ukupno 49% gresaka !!") << 50;
    }

    void verificationAfterProgrammingCoversTheWholeChip() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(Bytes, image);
        QFETCH(int, ignoresWritesFrom);
        QFETCH(Bytes, data);
        QFETCH(std::string, verdict);
        QFETCH(int, percentAtVerdict);
        OperationRig rig(family, position);
        const std::uint8_t code = codeOf(family, position);
        // The simulator's memory for this part's code; its size is the chip's size.
        auto& chip = rig.simulator.memory(code);
        const int size = static_cast<int>(chip.size());
        chip = filled(size, 0x00); // what an earlier program left
        if (ignoresWritesFrom >= 0) {
            rig.simulator.config().ignoresWritesFrom = ignoresWritesFrom;
        }
        if (!image.empty()) {
            rig.loadBuffer(image);
        }
        rig.forget();
        std::string statusAtMessage;
        int percentAtMessage = -1;
        rig.alerts.whileShown = [&](const std::string&) {
            statusAtMessage = rig.view.status;
            percentAtMessage = rig.view.progress;
        };

        QVERIFY(!perform(rig, Op::Program));

        QCOMPARE(rig.simulator.bytesFromHost(),
                 join({{0x11, code}, data, {0x11, u8(code + 0x80)}}));
        // The whole chip is read back, not only the image's length.
        QCOMPARE(rig.receivedByNow(), size);
        if (verdict == ok) {
            QCOMPARE(rig.alerts.log, (Texts{"beep", "beep"}));
            QCOMPARE(rig.view.status, ok);
        } else {
            // Three beeps, then the failure message.
            QCOMPARE(rig.alerts.log, (Texts{"beep", "beep", "beep", verifyFailed}));
            QCOMPARE(statusAtMessage, verdict);
            QCOMPARE(percentAtMessage, percentAtVerdict);
            QCOMPARE(rig.view.status, "");
        }
        expectIdle(rig);

        if (image.empty()) {
            return;
        }
        rig.forget();
        QVERIFY(!perform(rig, Op::Verify));
        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, u8(code + 0x80)}));
        // One byte past the image comes in before the comparison ends: a 128-byte image reads 129.
        QCOMPARE(rig.receivedByNow(), static_cast<int>(image.size()) + 1);
        QCOMPARE(rig.view.status, ok);
        QCOMPARE(rig.alerts.log, Texts{"beep"});
    }

    // A busy machine may hold the program up between writing a byte and its next look at the
    // line for longer than the unit takes the byte; the unit's readiness must still count.
    void hostHeldAfterAWrite_data() {
        // Data bytes after which the clock jumps, counted from 1 after the start and command
        // bytes.
        QTest::addColumn<std::vector<int>>("heldAfter"); // data bytes, counted from 1
        QTest::newRow("the first byte") << std::vector<int>{1};
        QTest::newRow("two bytes in a row in the image") << std::vector<int>{50, 51};
        QTest::newRow("in the padding") << std::vector<int>{150};
        QTest::newRow("the last byte") << std::vector<int>{256};
        QTest::newRow("several bytes") << std::vector<int>{2, 99, 100, 101, 200, 255, 256};
    }

    void hostHeldAfterAWrite() {
        QFETCH(std::vector<int>, heldAfter);
        OperationRig rig(1, 1); // 24C02: 256 bytes
        const Bytes image = pattern(100, 1);
        rig.loadBuffer(image);
        rig.forget();
        int written = 0;
        // Called for every byte the unit takes from the host, so the count includes the start and
        // command bytes.
        rig.simulator.setAfterHostWrite([&](std::uint8_t) {
            // The start byte and the command byte come first.
            const int dataByte = ++written - 2;
            if (std::find(heldAfter.begin(), heldAfter.end(), dataByte) != heldAfter.end()) {
                // The clock jumps inside the write itself, standing for a host busy after that
                // byte before it looks at the line again.
                rig.clock.advanceBy(10 * ms);
            }
        });

        QVERIFY(!perform(rig, Op::Program));

        // A 100-byte image and 156 bytes of 0xFF fill the 24C02's 256.
        const Bytes chip = join({image, filled(156)});
        // 0x02 is the 24C02's code, 0x82 its read command.
        QCOMPARE(rig.simulator.bytesFromHost(), join({{0x11, 0x02}, chip, {0x11, 0x82}}));
        QVERIFY(everyByteWaitedForReadiness(rig.simulator.record()));
        QCOMPARE(rig.simulator.memory(0x02), chip);
        QCOMPARE(rig.alerts.log, (Texts{"beep", "beep"}));
        QCOMPARE(rig.view.statusHistory, (Texts{programmingStatus, verifyingStatus, ok}));
        expectIdle(rig);
    }

    void unitNotReadyForTheCommand() {
        OperationRig rig(1, 0);
        rig.loadBuffer(pattern(128, 1));
        // 400 ms is past the watchdog's second tick at 300 ms, so the command byte never leaves.
        rig.simulator.config().commandDsrDelay = 400 * ms;
        rig.forget();
        const Nanos startedAt = rig.clock.now();
        Nanos shownAt = 0;
        rig.alerts.whileShown = [&](const std::string&) { shownAt = rig.clock.now(); };

        QVERIFY(!perform(rig, Op::Program));

        QCOMPARE(shownAt - startedAt, 300 * ms);
        QCOMPARE(rig.simulator.bytesFromHost(), Bytes{0x11});
        QCOMPARE(rig.alerts.log, (Texts{lost, "beep"}));
        // The text is set after the failed start and stays; no verification follows.
        QCOMPARE(rig.view.statusHistory, (Texts{"", programmingStatus}));
        // The start failed, so the programmer is no longer counted as present.
        QVERIFY(!rig.form.state().progOk);
        expectIdle(rig);
    }

    // The unit falls silent after ten bytes; the user switches it off and on while the
    // watchdog's message is open, so the verification that follows finds it again.
    void silentUnitRecoveredBeforeTheVerification() {
        OperationRig rig(1, 0);
        const Bytes buffer = pattern(128, 1);
        rig.loadBuffer(buffer);
        rig.simulator.config().silentAfter = 10;
        rig.forget();
        std::string verdict;
        // While the lost message is open the unit is switched off and on and its silence cleared;
        // any later message only records the status.
        rig.alerts.whileShown = [&](const std::string& text) {
            if (text == lost) {
                rig.simulator.setSwitchedOn(false);
                rig.simulator.setSwitchedOn(true);
                rig.simulator.config().silentAfter.reset();
            } else {
                verdict = rig.view.status;
            }
        };

        QVERIFY(!perform(rig, Op::Program));

        // The eleventh byte went out before the silence showed.
        QCOMPARE(rig.simulator.bytesFromHost(),
                 join({{0x11, 0x01}, slice(buffer, 1, 11), {0x56, 0x11, 0x81}}));
        QCOMPARE(rig.alerts.log, (Texts{lost, "beep", "beep", "beep", "beep", verifyFailed}));
        // Ten bytes reached the chip, so the first difference is at address 10 and 118 of 128
        // differ: 92 % after truncation.
        QCOMPARE(verdict, "Mesto prve greske na 10. adresi, ukupno 92% gresaka !!");
        // The verification found the unit again, so it is counted as present once more.
        QVERIFY(rig.form.state().progOk);
        expectIdle(rig);
    }

    void unitSwitchedOffMidData() {
        OperationRig rig(1, 0);
        const Bytes buffer = pattern(128, 1);
        rig.loadBuffer(buffer);
        rig.forget();
        // Forty milliseconds in, at the first moment with no write pending.
        switchOffBetweenWrites(rig, 40 * ms);

        QVERIFY(!perform(rig, Op::Program));

        const Bytes line = rig.simulator.bytesFromHost();
        // Some data went out, but not all 128 and the verification's two bytes.
        QVERIFY(line.size() > 3 && line.size() < 130);
        QCOMPARE(Bytes(line.begin(), line.begin() + 2), (Bytes{0x11, 0x01}));
        // What did go out is the image in order from its first byte, with nothing skipped.
        QCOMPARE(Bytes(line.begin() + 2, line.end()),
                 slice(buffer, 1, static_cast<int>(line.size()) - 2));
        // The verification still runs and begins by identifying the unit again.
        QCOMPARE(rig.alerts.log, (Texts{lost, "beep", "beep", std::string(texts::programmerOff)}));
        // No result is shown, and the programmer is no longer counted as present.
        QCOMPARE(rig.view.status, "");
        QVERIFY(!rig.form.state().progOk);
        expectIdle(rig);
    }
};

class VerificationTest : public QObject {
    Q_OBJECT

  private slots:
    // The share drops its fraction, yet one differing byte of the largest part is not 0 %.
    void mismatchShareNeverHidesAFailure() {
        // Each case is mismatches, chip size and share: the share is truncated, 5 of 256 is 1.95
        // and gives 1, but any mismatch gives at least 1, so 1 of 32768 shows 1 and not 0.
        const std::array<std::array<std::int32_t, 3>, 5> cases{
            {{0, 128, 0}, {1, 32768, 1}, {5, 256, 1}, {255, 256, 99}, {32768, 32768, 100}}};
        for (const auto& [mismatches, chipSize, share] : cases) {
            QCOMPARE(mismatchShare(mismatches, chipSize), static_cast<long long>(share));
        }
    }

    void comparison_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<Bytes>("chip");
        QTest::addColumn<Bytes>("buffer");
        QTest::addColumn<int>("received");
        QTest::addColumn<std::string>("verdict");
        QTest::addColumn<int>("percentAtVerdict");
        const Bytes b128 = pattern(128, 7);
        const Bytes b256 = pattern(256, 7);
        const Bytes b512 = pattern(512, 7);
        // Five bytes differ, the first at address 16 counted from 0; the bar then stands at 16 of
        // 256, 6.
        QTest::newRow("mismatches at 17, 40, 41, 100, 200")
            << 1 << 1 << changed(b256, {17, 40, 41, 100, 200}) << b256 << 256
            << std::string("Mesto prve greske na 16. adresi, ukupno 1% gresaka !!") << 6;
        QTest::newRow("mismatch at the first byte")
            << 1 << 0 << changed(b128, {1}) << b128 << 128
            << std::string("Mesto prve greske na 0. adresi, ukupno 1% gresaka !!") << 0;
        QTest::newRow("every byte differs")
            << 1 << 0 << inverted(b128) << b128 << 128
            << std::string("Mesto prve greske na 0. adresi, ukupno 100% gresaka !!") << 0;
        // A ten-byte buffer: the eleventh byte ends the comparison, so the differences past it
        // never count.
        QTest::newRow("short buffer, chip differs past it")
            << 1 << 0 << join({slice(b128, 1, 10), filled(118, 0x00)}) << slice(b128, 1, 10) << 11
            << ok << 0;
        // The second byte received ends the comparison after the first, which differs.
        QTest::newRow("one-byte buffer, first byte differs")
            << 1 << 0 << b128 << Bytes{0x42} << 2
            << std::string("Mesto prve greske na 0. adresi, ukupno 1% gresaka !!") << 0;
        // With an empty buffer the whole chip is compared with 0xFF, as the next row shows with
        // its one written byte.
        QTest::newRow("empty buffer, blank chip")
            << 1 << 0 << filled(128) << Bytes{} << 128 << ok << 0;
        // Byte 100 is address 99; the bar stands at 99 of 128, 77.
        QTest::newRow("empty buffer, byte 100 written")
            << 1 << 0 << changed(filled(128), {100}) << Bytes{} << 128
            << std::string("Mesto prve greske na 99. adresi, ukupno 1% gresaka !!") << 77;
        // The MDA2062's left-out addresses are not compared, so differences there pass; its family
        // mates below compare them.
        QTest::newRow("MDA2062, differences at 33 and 65 only")
            << 4 << 0 << changed(b128, {33, 65}) << b128 << 128 << ok << 0;
        QTest::newRow("MDA2062, empty buffer, 33 and 65 written")
            << 4 << 0 << changed(filled(128), {33, 65}) << Bytes{} << 128 << ok << 0;
        QTest::newRow("MDA2062, difference at 34")
            << 4 << 0 << changed(b128, {34}) << b128 << 128
            << std::string("Mesto prve greske na 33. adresi, ukupno 1% gresaka !!") << 25;
        // The NVM3060 compares address 32: 32 of 512 puts the bar at 6.
        QTest::newRow("NVM3060, differences at 33 and 65")
            << 4 << 1 << changed(b512, {33, 65}) << b512 << 512
            << std::string("Mesto prve greske na 32. adresi, ukupno 1% gresaka !!") << 6;
        QTest::newRow("SDA(E)2506, differences at 33 and 65")
            << 4 << 2 << changed(b128, {33, 65}) << b128 << 128
            << std::string("Mesto prve greske na 32. adresi, ukupno 1% gresaka !!") << 25;
    }

    void comparison() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(Bytes, chip);
        QFETCH(Bytes, buffer);
        QFETCH(int, received);
        QFETCH(std::string, verdict);
        QFETCH(int, percentAtVerdict);
        OperationRig rig(family, position);
        const std::uint8_t code = codeOf(family, position);
        rig.simulator.memory(code) = chip;
        if (!buffer.empty()) {
            rig.loadBuffer(buffer);
        }
        rig.forget();
        // The defaults, -1 for the bar and the button pressed, differ from what a shown message
        // must hold, so the checks fail if no message was shown.
        struct {
            std::string status;
            StatusStyle style = StatusStyle::Normal;
            std::string percent;
            int progress = -1;
            bool pressed = true;
        } atMessage;
        rig.alerts.whileShown = [&](const std::string&) {
            atMessage = {rig.view.status, rig.view.statusStyle, rig.view.percentText,
                         rig.view.progress, rig.view.pressed[button::verify]};
        };

        QVERIFY(!perform(rig, Op::Verify));

        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, u8(code + 0x80)}));
        QCOMPARE(rig.receivedByNow(), received);
        if (verdict == ok) {
            QCOMPARE(rig.alerts.log, Texts{"beep"});
            QCOMPARE(rig.view.status, ok);
        } else {
            QCOMPARE(rig.alerts.log, (Texts{"beep", "beep", verifyFailed}));
            QCOMPARE(atMessage.status, verdict);
            QCOMPARE(atMessage.style, StatusStyle::Failure);
            QCOMPARE(atMessage.percent, std::to_string(percentAtVerdict) + " %");
            QCOMPARE(atMessage.progress, percentAtVerdict);
            // The verify button is already released while the failure message is open.
            QVERIFY(!atMessage.pressed);
            QCOMPARE(rig.view.status, "");
        }
        QCOMPARE(rig.buffer(), buffer);
        expectIdle(rig);
    }
};

class BlankCheckTest : public QObject {
    Q_OBJECT

  private slots:
    void verdict_data() {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("position");
        QTest::addColumn<Bytes>("chip");
        QTest::addColumn<bool>("blank");
        // 0xFF is blank; changing one byte at the first or last address makes the chip not blank.
        QTest::newRow("24C01, blank") << 1 << 0 << filled(128) << true;
        QTest::newRow("24C01, last byte written") << 1 << 0 << changed(filled(128), {128}) << false;
        QTest::newRow("24C01, first byte written") << 1 << 0 << changed(filled(128), {1}) << false;
        // The MDA2062's left-out addresses 33 and 65 do not count in the blank check either.
        QTest::newRow("MDA2062, 33 and 65 written")
            << 4 << 0 << changed(filled(128), {33, 65}) << true;
        QTest::newRow("MDA2062, 34 written") << 4 << 0 << changed(filled(128), {34}) << false;
        QTest::newRow("NVM3060, 33 written") << 4 << 1 << changed(filled(512), {33}) << false;
        QTest::newRow("SDA(E)2506, 65 written") << 4 << 2 << changed(filled(128), {65}) << false;
    }

    void verdict() {
        QFETCH(int, family);
        QFETCH(int, position);
        QFETCH(Bytes, chip);
        QFETCH(bool, blank);
        OperationRig rig(family, position);
        const std::uint8_t code = codeOf(family, position);
        rig.simulator.memory(code) = chip;
        // The buffer holds 64 bytes that the blank check must neither read nor change.
        rig.loadBuffer(pattern(64, 8));
        const BufferShown before = rig.bufferShown();
        rig.forget();
        std::string statusAtMessage;
        rig.alerts.whileShown = [&](const std::string&) { statusAtMessage = rig.view.status; };

        QVERIFY(!perform(rig, Op::Blank));

        QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, u8(code + 0x80)}));
        // The whole chip is read even after the first byte that is not blank.
        QCOMPARE(rig.receivedByNow(), static_cast<int>(chip.size()));
        // For 128 and for 512 bytes all but the last byte give 99 %, then the text clears.
        QCOMPARE(Texts(rig.view.percentHistory.end() - 2, rig.view.percentHistory.end()),
                 (Texts{"99 %", ""}));
        if (blank) {
            QCOMPARE(rig.alerts.log, Texts{"beep"});
            QCOMPARE(rig.view.statusHistory, (Texts{blankStatus, ok}));
        } else {
            // The not-blank message comes before the beep, and the status shown while it is open
            // is still the running status.
            QCOMPARE(rig.alerts.log, (Texts{notBlank, "beep"}));
            QCOMPARE(statusAtMessage, blankStatus);
            QCOMPARE(rig.view.statusHistory, (Texts{blankStatus, ""}));
        }
        QCOMPARE(rig.bufferShown(), before);
        expectIdle(rig);
    }
};

class ReadingTest : public QObject {
    Q_OBJECT

  private slots:
    void replacesTheBuffer_data() {
        QTest::addColumn<Bytes>("before");
        QTest::newRow("empty buffer") << Bytes{};
        // A shorter and a longer buffer, so the read must replace the buffer's length as well as
        // its bytes.
        QTest::newRow("shorter file") << pattern(5, 9);
        QTest::newRow("longer file") << pattern(1000, 9);
    }

    void replacesTheBuffer() {
        QFETCH(Bytes, before);
        OperationRig rig(1, 0);
        const Bytes chip = pattern(128);
        rig.simulator.memory(1) = chip;
        if (!before.empty()) {
            rig.loadBuffer(before);
        }
        rig.forget();

        QVERIFY(!perform(rig, Op::Read));

        // The buffer holds the chip and nothing else, described as coming from the chip, under the
        // plain title, with saving enabled.
        QCOMPARE(rig.bufferShown(), (BufferShown{chip, std::string(texts::bufferFromChip),
                                                 std::string(texts::titleText), true}));
        QCOMPARE(rig.view.status, ok);
    }

    void bytesPastTheChipAreLeftForTheNextOperationToDrop() {
        OperationRig rig(1, 0);
        const Bytes chip = pattern(128);
        rig.simulator.memory(1) = chip;
        // The unit sends three bytes past the chip's 128 after a read.
        rig.simulator.config().extraBytes = 3;
        rig.forget();

        QVERIFY(!perform(rig, Op::Read));
        QCOMPARE(rig.buffer(), chip);
        // The read ended at the chip's last byte without waiting for the surplus.
        QCOMPARE(rig.receivedByNow(), 128);

        // The next command comes a moment later, once the surplus has arrived.
        rig.clock.advanceBy(100 * ms);
        // By now all 131 bytes have come; the verification that follows must drop the three it did
        // not ask for.
        QCOMPARE(rig.simulator.bytesToHost().size(), std::size_t{131});
        rig.forget();
        QVERIFY(!perform(rig, Op::Verify));
        QCOMPARE(rig.view.status, ok);
        QCOMPARE(rig.alerts.log, Texts{"beep"});
    }
};

// The program's pump may wait for a few bytes before it wakes; the results must not change, the
// wake-ups must, and no wait may outlast the bytes the operation still wants.
class BatchedWaitTest : public QObject {
    Q_OBJECT

  private slots:
    void readTakesSeveralBytesPerWakeUpAndEndsWithTheLast() {
        // Position 4, code 5, is a 2048-byte part.
        OperationRig rig(1, 4);
        const Bytes chip = pattern(2048, 3);
        rig.simulator.memory(5) = chip;
        // The pump now waits up to the latency it is given before it wakes.
        rig.pump.setHonoursLatency(true);
        rig.forget();
        const long pumpsBefore = rig.pump.calls();

        QVERIFY(!perform(rig, Op::Read));

        QCOMPARE(rig.buffer(), chip);
        QCOMPARE(rig.view.status, ok);
        // Fewer than 512 wake-ups for 2048 bytes: more than four bytes per wake on average.
        QVERIFY(rig.pump.calls() - pumpsBefore < 2048 / 4);
        QVERIFY(rig.pump.longestLatency() <= 8 * protocol::byteTime);
        // The read ended within one byte time of its last byte arriving.
        QVERIFY(rig.clock.now() - rig.lastByteToHost() <= protocol::byteTime.count());
    }

    void shortVerifyEndsAtTheFirstByteItDoesNotWant() {
        OperationRig rig(1, 4);
        rig.simulator.memory(5) = filled(2048);
        // Ten bytes of 0xFF with the third flipped, so the verification fails at address 2 and
        // stops at the eleventh byte.
        rig.loadBuffer(changed(filled(10), {3}));
        rig.pump.setHonoursLatency(true);
        rig.forget();

        QVERIFY(!perform(rig, Op::Verify));

        QCOMPARE(rig.alerts.log, (Texts{"beep", "beep", verifyFailed}));
        // The eleventh byte ends the comparison; the twelfth may be under way by then.
        QVERIFY(rig.receivedByNow() <= 12);
    }
};

// Collects each result the form reports to its observer, in order.
struct RecordingObserver final : FormObserver {
    void operationFinished(const OperationResult& result) override { results.push_back(result); }
    std::vector<OperationResult> results;
};

// What a front end relies on: the operations' results, and the stop command, which ends a
// running operation as the watchdog would, without its message: the unit is still there.
class FrontEndTest : public QObject {
    Q_OBJECT

  private slots:
    void stopEndsTheOperationSilently_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Nanos>("at");
        QTest::addColumn<OperationKind>("kind");
        // Stops 30 ms in for the reads and 100 ms into the programming's data; the 5 ms row falls
        // inside the programming's start.
        QTest::newRow("read") << Op::Read << 30 * ms << OperationKind::Reading;
        QTest::newRow("verify") << Op::Verify << 30 * ms << OperationKind::Verification;
        QTest::newRow("blank check") << Op::Blank << 30 * ms << OperationKind::BlankCheck;
        QTest::newRow("programming data") << Op::Program << 100 * ms << OperationKind::Programming;
        QTest::newRow("programming's start") << Op::Program << 5 * ms << OperationKind::Programming;
    }

    void stopEndsTheOperationSilently() {
        QFETCH(Op, op);
        QFETCH(Nanos, at);
        QFETCH(OperationKind, kind);
        // Position 2, code 3, a 512-byte part.
        OperationRig rig(1, 2); // 24C04: 512 bytes
        // Readiness for the command takes 20 ms, so a stop at 6 ms comes before the command byte
        // leaves.
        rig.simulator.config().commandDsrDelay = 20 * ms;
        const Bytes chip = pattern(512, 3);
        rig.simulator.memory(3) = chip;
        rig.loadBuffer(pattern(512, 9));
        const BufferShown before = rig.bufferShown();
        RecordingObserver observer;
        rig.form.setObserver(&observer);
        rig.forget();
        Probe probe;
        // The stop comes one millisecond after the row's moment, and the probe is taken right
        // after it.
        rig.at(at + ms, [&] {
            rig.form.mnuStop_Click();
            probe = {true, rig.view.pressed, rig.view.status, rig.view.busy};
        });

        QVERIFY(!perform(rig, op));

        QVERIFY(probe.taken);
        QVERIFY(rig.alerts.log.empty());
        QCOMPARE(rig.view.status, "");
        expectIdle(rig);
        QCOMPARE(rig.bufferShown(), before);
        // The port stays open, and the programmer stays counted as present: a stop is not a lost
        // unit.
        QVERIFY(rig.link.portOpen());
        QVERIFY(rig.form.state().progOk);
        QVERIFY(!rig.form.operationRunning());
        // A stopped programming never goes on to the verification.
        const Bytes fromHost = rig.simulator.bytesFromHost();
        QCOMPARE(std::count(fromHost.begin(), fromHost.end(), std::uint8_t{0x11}), 1);
        // One result, of the kind stopped, with the user's stop as its reason.
        QCOMPARE(observer.results.size(), std::size_t{1});
        QCOMPARE(observer.results[0].kind, kind);
        QCOMPARE(observer.results[0].outcome, Outcome::Stopped);
        QCOMPARE(observer.results[0].reason, Reason::UserStop);

        // The program stays usable: the next read gets the whole chip.
        if (op != Op::Program) {
            rig.forget();
            QVERIFY(!perform(rig, Op::Read));
            QCOMPARE(rig.buffer(), chip);
        }
    }

    // A front end without the window learns where a check failed and how badly.
    void resultsNameTheFirstDifference() {
        OperationRig rig(1, 0); // 24C01: 128 bytes
        Bytes chip = filled(128);
        // Addresses 40 and 90 differ from 0xFF: 2 of 128 are not blank, the first at 40.
        chip[40] = 0x12;
        chip[90] = 0x34;
        rig.simulator.memory(1) = chip;
        RecordingObserver observer;
        rig.form.setObserver(&observer);
        QVERIFY(!perform(rig, Op::Blank));
        // A hundred bytes of 0x12: only address 40 holds 0x12, so 99 of the 100 addresses differ,
        // the first at 0.
        rig.loadBuffer(filled(100, 0x12));
        QVERIFY(!perform(rig, Op::Verify));

        QCOMPARE(observer.results.size(), std::size_t{2});
        const auto& blank = observer.results[0];
        QCOMPARE(blank.outcome, Outcome::NotBlank);
        QCOMPARE(blank.firstAddress, 40);
        QCOMPARE(int(blank.actual), 0x12);
        QCOMPARE(blank.mismatchCount, 2);
        QCOMPARE(blank.bytesMoved, 128);
        const auto& verify = observer.results[1];
        QCOMPARE(verify.outcome, Outcome::Mismatch);
        QCOMPARE(verify.firstAddress, 0);
        QCOMPARE(int(verify.expected), 0x12);
        QCOMPARE(int(verify.actual), 0xFF);
        QCOMPARE(verify.mismatchCount, 99);
        QCOMPARE(verify.chipSize, 128);
    }

    // With nothing running the stop sends nothing, shows nothing and keeps the programmer counted
    // as present.
    void stopWithNothingRunningDoesNothing() {
        OperationRig rig(1, 2);
        rig.forget();
        rig.form.mnuStop_Click();
        QVERIFY(rig.simulator.bytesFromHost().empty());
        QVERIFY(rig.view.statusHistory.empty());
        QVERIFY(rig.form.state().progOk);
    }
};

// What comes after the short verification: a read, a blank check, a full verification, or
// identifying the programmer again.
enum class Next { Read, Blank, FullVerify, Identify };
Q_DECLARE_METATYPE(Next)

// A verify of a short buffer leaves the unit streaming the rest of the chip; whatever comes
// next must start on a quiet line, whenever it starts and whether or not the unit finishes the
// byte it is sending when the next request reaches it.
class LeftoverStreamTest : public QObject {
    Q_OBJECT

  private slots:
    void nextExchangeIgnoresTheLeftovers_data() {
        QTest::addColumn<Next>("next");
        QTest::addColumn<Nanos>("after");
        QTest::addColumn<bool>("finishesByte");
        // Four next steps at five moments, each with and without the byte in flight finishing: 40
        // rows.
        const std::pair<const char*, Next> nexts[] = {{"read", Next::Read},
                                                      {"blank", Next::Blank},
                                                      {"full verify", Next::FullVerify},
                                                      {"identify", Next::Identify}};
        const std::pair<const char*, Nanos> moments[] = {{"at once", 0},
                                                         {"a third byte on", byteTime / 3},
                                                         {"one byte on", byteTime},
                                                         {"2.5 bytes on", byteTime * 5 / 2},
                                                         {"7 ms on", 7 * ms}};
        for (const auto& [nextName, next] : nexts) {
            for (const auto& [momentName, after] : moments) {
                for (bool finishes : {false, true}) {
                    QTest::addRow("%s %s%s", nextName, momentName,
                                  finishes ? ", byte in flight finishes" : "")
                        << next << after << finishes;
                }
            }
        }
    }

    void nextExchangeIgnoresTheLeftovers() {
        QFETCH(Next, next);
        QFETCH(Nanos, after);
        QFETCH(bool, finishesByte);
        OperationRig rig(1, 6); // 24LC64: 8192 bytes, streamed for over 8 s
        const Bytes chip = pattern(8192, 5);
        rig.simulator.memory(7) = chip;
        // Whether the unit completes the byte it is sending when the next request reaches it.
        rig.simulator.config().finishesByteInFlight = finishesByte;
        // A 16-byte buffer, so the verification ends at its seventeenth byte while the unit
        // streams the rest of 8192.
        rig.loadBuffer(slice(chip, 1, 16));
        QVERIFY(!perform(rig, Op::Verify));
        QCOMPARE(rig.view.status, ok);
        // The next exchange starts at the row's moment after the short verification ended.
        rig.clock.advanceBy(after);
        rig.forget();

        switch (next) {
        case Next::Read:
            QVERIFY(!perform(rig, Op::Read));
            QCOMPARE(rig.buffer(), chip);
            QCOMPARE(rig.view.status, ok);
            // Only the start byte and 0x87, code 7 plus 0x80: nothing else went out before the new
            // read.
            QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, 0x87}));
            break;
        case Next::Blank:
            // The leftovers still carry the old contents; the chip itself is now erased.
            rig.simulator.memory(7) = filled(8192);
            QVERIFY(!perform(rig, Op::Blank));
            QCOMPARE(rig.view.status, ok);
            QCOMPARE(rig.alerts.log, Texts{"beep"});
            QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, 0x87}));
            break;
        case Next::FullVerify:
            rig.loadBuffer(chip);
            QVERIFY(!perform(rig, Op::Verify));
            QCOMPARE(rig.view.status, ok);
            QCOMPARE(rig.alerts.log, Texts{"beep"});
            QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x11, 0x87}));
            break;
        case Next::Identify:
            // The port click identifies the programmer anew; false, the program goes on.
            QVERIFY(!rig.run([&] { rig.form.selcom_Click(1); }));
            QVERIFY(rig.form.state().progOk);
            QVERIFY(rig.alerts.log.empty());
            QVERIFY(rig.view.portChecked[1]);
            // Identification sends the single byte 0x56 and nothing else.
            QCOMPARE(rig.simulator.bytesFromHost(), (Bytes{0x56}));
            break;
        }
    }
};

// Runs each test class in the order listed and returns the result runTests gives for all of them.
int main(int argc, char** argv) {
    return runTests<CompleteRunTest, OperationFrameTest, ProgrammingTest, VerificationTest,
                    BatchedWaitTest, BlankCheckTest, ReadingTest, FrontEndTest, LeftoverStreamTest>(
        argc, argv);
}

#include "operations_test.moc"
