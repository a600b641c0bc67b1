// SPDX-License-Identifier: GPL-3.0-or-later
// The form with a part selected on an identified programmer, and what the tests of its
// operations compare: the bytes each way, what the window showed, the buffer.
#pragma once

#include "Bytes.h"
#include "Rig.h"
#include "TestPrinting.h"
#include "app/ToolBar.h"
#include "catalogue/Catalogue.h"
#include "texts/SharedTexts.h"
#include "texts/WindowTexts.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace korvanel::test::operations {

using namespace korvanel;
using namespace korvanel::test;

using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::string>;

enum class Op { Program, Verify, Blank, Read };
enum class Fault { OffBeforeStart, CommandNotReady, SilentAfter40, OffMidRun };
using Command = std::function<void(Rig&)>;

inline const std::string ok(texts::window().statusOk);
inline const std::string lost(texts::shared().programmerLost);
inline const std::string programmingStatus(texts::window().statusProgramming);
inline const std::string verifyingStatus(texts::window().statusVerifying);
inline const std::string blankStatus(texts::window().statusBlankCheck);
inline const std::string readingStatus(texts::window().statusReading);
inline const std::string verifyFailed(texts::window().verifyFailed);
inline const std::string notBlank(texts::window().chipNotBlank);

inline std::uint8_t u8(int value) {
    return static_cast<std::uint8_t>(value);
}

// Distinct neighbouring values, 0x00 among them for seed 0, so a byte out of place shows.
inline Bytes filled(int n, std::uint8_t value = 0xFF) {
    return Bytes(static_cast<std::size_t>(n), value);
}

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Bytes first to last, counted from 1 as the buffer counts them.
inline Bytes slice(const Bytes& bytes, int first, int last) {
    return Bytes(bytes.begin() + (first - 1), bytes.begin() + last);
}

// Every bit inverted at the given 1-based addresses.
inline Bytes changed(Bytes bytes, std::initializer_list<int> addresses) {
    for (int addr : addresses) {
        auto& byte = bytes.at(static_cast<std::size_t>(addr - 1));
        byte = u8(byte ^ 0xFF);
    }
    return bytes;
}

inline Bytes inverted(Bytes bytes) {
    for (auto& byte : bytes) {
        byte = u8(byte ^ 0xFF);
    }
    return bytes;
}

inline std::uint8_t codeOf(int family, int position) {
    return findPart(family, position)->code;
}

inline std::string runningStatus(Op op) {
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

inline std::string hex(const Bytes& bytes) {
    std::string out;
    for (auto byte : bytes) {
        char text[4];
        std::snprintf(text, sizeof text, "%02X ", byte);
        out += text;
    }
    return out;
}

inline std::string joined(const Texts& texts) {
    std::string out;
    for (const auto& text : texts) {
        out += "[" + text + "]";
    }
    return out;
}

// The buffer and everything that describes it to the user.
struct BufferShown {
    Bytes bytes;
    std::string source;
    std::string caption;
    bool saveEnabled = false;
    bool operator==(const BufferShown&) const = default;
};

struct StillWaiting {};

// A part selected on a programmer identified on COM1.
struct OperationRig : Rig {
    OperationRig(int family, int position) {
        startIdentified();
        select(family, position);
        // A wait that never gives up would tick on for ever; the longest run here needs about
        // 1100 ticks.
        timer.setTickHandler([this] {
            if (--ticksLeft < 0) {
                throw StillWaiting{};
            }
            form.Timer1_Timer();
        });
    }

    int ticksLeft = 0;

    // Drops what the preparation showed and sent, so only the operation's own traces remain.
    void forget() {
        alerts.log.clear();
        simulator.clearRecord();
        view.statusHistory.clear();
        view.statusStyleHistory.clear();
        view.percentHistory.clear();
        view.progressHistory.clear();
    }

    Bytes buffer() const {
        const auto bytes = form.state().buf.bytes();
        return Bytes(bytes.begin(), bytes.end());
    }

    BufferShown bufferShown() const {
        return {buffer(), view.bufferSource, view.caption, view.saveEnabled};
    }

    // Bytes the unit has delivered up to now: where an operation stopped reading.
    int receivedByNow() const {
        int count = 0;
        for (const auto& event : simulator.record()) {
            if (event.kind == LineEvent::Kind::DeviceToHost && event.time <= clock.now()) {
                ++count;
            }
        }
        return count;
    }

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
        const auto& s = form.state();
        std::string positions;
        std::string shownPositions;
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
inline bool perform(OperationRig& rig, Op op) {
    rig.ticksLeft = 5000;
    try {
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
        QTest::qFail("the operation never stopped waiting", __FILE__, __LINE__);
        return false;
    }
}

// The state between operations: nothing pressed, no progress, no watchdog, commands accepted.
inline void expectIdle(const OperationRig& rig) {
    QCOMPARE(rig.view.progress, 0);
    QCOMPARE(rig.view.percentText, "");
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
inline bool everyByteWaitedForReadiness(const std::vector<LineEvent>& record) {
    std::vector<std::pair<Nanos, bool>> edges;
    for (const auto& event : record) {
        if (event.kind == LineEvent::Kind::DsrRise || event.kind == LineEvent::Kind::DsrFall) {
            edges.emplace_back(event.time, event.kind == LineEvent::Kind::DsrRise);
        }
    }
    bool level = true;
    std::size_t next = 0;
    for (const auto& event : record) {
        if (event.kind != LineEvent::Kind::HostToDevice) {
            continue;
        }
        const Nanos leftHost = event.time - byteTime;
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
    bool taken = false;
    std::array<bool, 21> pressed{};
    std::string status;
    bool busy = false;
};

inline void probeAt(Rig& rig, Nanos delay, Probe& probe) {
    rig.at(delay, [&rig, &probe] {
        probe = {true, rig.view.pressed, rig.view.status, rig.view.busy};
    });
}

// The simulator still raises DSR at the end of a write that was under way when it was
// switched off, so the switch is thrown only while no write is pending.
inline void switchOffBetweenWrites(Rig& rig, Nanos delay) {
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
    const char* name;
    int family;
    int position;
    int size;
    int code;
    const char* lastPercent;
};
inline constexpr PartRow partRows[] = {{"93C06/LC06, 32 bytes", 2, 0, 32, 10, "96 %"},
                                       {"24LC256, 32 KiB", 1, 8, 32768, 9, "99 %"}};

inline void addPartColumns() {
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("code");
    QTest::addColumn<std::string>("lastPercent");
}

inline void addPartRows() {
    addPartColumns();
    for (const PartRow& part : partRows) {
        QTest::newRow(part.name) << part.family << part.position << part.size << part.code
                                 << std::string(part.lastPercent);
    }
}

} // namespace korvanel::test::operations

Q_DECLARE_METATYPE(korvanel::test::operations::Op)
Q_DECLARE_METATYPE(korvanel::test::operations::Fault)
Q_DECLARE_METATYPE(korvanel::OperationKind)
Q_DECLARE_METATYPE(korvanel::test::operations::Command)
Q_DECLARE_METATYPE(korvanel::test::operations::Texts)
Q_DECLARE_METATYPE(std::vector<int>)

namespace QTest {
template <> inline char* toString(const korvanel::test::operations::BufferShown& shown) {
    return qstrdup(("buffer " + korvanel::test::operations::hex(shown.bytes).substr(0, 150) +
                    "source \"" + shown.source + "\" caption \"" + shown.caption + "\" save " +
                    std::to_string(shown.saveEnabled))
                       .c_str());
}
} // namespace QTest
