// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortScan.h"

#include "cli/CliApp.h"
#include "cli/InterruptiblePump.h"
#include "cli/TextTable.h"
#include "link/ProgrammerSession.h"
#include "texts/CliTexts.h"

#include <QJsonArray>

#include <algorithm>

namespace korvanel::cli {

namespace {

// Opens one device, asks it once for identification and closes it again; the timer is disabled and
// its handler cleared before returning, so a later session gets no tick meant for this one.
PortAnswer::Answer ask(CliEnvironment& env, const std::string& device) {
    const std::unique_ptr<SerialLink> link = env.makeDevice(device);
    // A device the environment cannot make counts as not opened, and no session is started.
    if (!link) {
        return PortAnswer::Answer::NotOpened;
    }
    const std::unique_ptr<EventPump> linkPump = env.makePump(*link);
    // Wrapping the pump lets an interrupt reach the session while it waits, through the
    // requestStop callback set below.
    InterruptiblePump pump(*linkPump, env.interrupted);
    ProgrammerSession session(*link, env.timer, pump);
    pump.onInterrupt([&session] { session.requestStop(); });
    // The timer outlives this function while the session does not, which is why the handler is
    // reset to empty at the end.
    env.timer.setTickHandler([&session] { session.watchdogTick(); });
    // Silent unless the identification comes back as Identified.
    PortAnswer::Answer answer = PortAnswer::Answer::Silent;
    if (!session.OpenPort(1)) {
        // A failed open is Busy only when the link reports a holder; the holder itself is not
        // copied into the answer here.
        answer = link->inUse() ? PortAnswer::Answer::Busy : PortAnswer::Answer::NotOpened;
    } else {
        // Any other event, such as no reply, a wrong reply or a stop from the interrupt, leaves
        // the answer Silent.
        if (session.CheckProgrammer() == SessionEvent::Identified) {
            answer = PortAnswer::Answer::Answered;
        }
        // Whatever listens there must not take the next program's first bytes for the rest
        // of this question.
        session.letCutOffUnitGiveUp();
        link->setPortOpen(false);
    }
    env.timer.setEnabled(false);
    env.timer.setTickHandler({});
    return answer;
}

// Silent and any value outside the enum both get the silent text.
std::string_view answerText(PortAnswer::Answer answer) {
    switch (answer) {
    case PortAnswer::Answer::Answered:
        return texts::cli().cliScanAnswered;
    case PortAnswer::Answer::NotOpened:
        return texts::cli().cliScanNotOpened;
    case PortAnswer::Answer::Busy:
        return texts::cli().cliScanBusy;
    case PortAnswer::Answer::Silent:
        break;
    }
    return texts::cli().cliScanSilent;
}

// Untranslated keys for the JSON output, one for each answer; they do not follow the user's
// language as answerText does.
const char* answerKey(PortAnswer::Answer answer) {
    switch (answer) {
    case PortAnswer::Answer::Answered:
        return "answered";
    case PortAnswer::Answer::NotOpened:
        return "not-opened";
    case PortAnswer::Answer::Busy:
        return "busy";
    case PortAnswer::Answer::Silent:
        break;
    }
    return "silent";
}

std::size_t answeredCount(const std::vector<PortAnswer>& answers) {
    return static_cast<std::size_t>(
        std::count_if(answers.begin(), answers.end(), [](const PortAnswer& port) {
            return port.answer == PortAnswer::Answer::Answered;
        }));
}

} // namespace

// Ports are asked in the order listPorts gives them, and the interrupt is checked before each
// question.
std::vector<PortAnswer> scanForProgrammers(CliEnvironment& env) {
    std::vector<PortAnswer> answers;
    for (const SerialPortInfo& port : env.listPorts()) {
        if (env.interrupted() != 0) {
            break;
        }
        const PortAnswer::Answer answer = ask(env, port.device);
        // A question cut short by the interrupt has no answer to tell.
        if (env.interrupted() != 0 && answer != PortAnswer::Answer::Answered) {
            break;
        }
        // A port that answered is kept even when the interrupt came during its question; the check
        // at the top of the next turn then ends the scan.
        answers.push_back({port.device, answer});
    }
    return answers;
}

std::string scanText(const std::vector<PortAnswer>& answers) {
    // With no ports there is no table and no header, only the message that none were found.
    if (answers.empty()) {
        return std::string(texts::cli().cliScanNoPorts);
    }
    // The header text is split into cells to form the table's first row, and each port adds its
    // device and its answer text as a row below it.
    std::vector<std::vector<std::string>> rows{splitCells(texts::cli().cliScanHeader)};
    for (const PortAnswer& port : answers) {
        rows.push_back({port.device, std::string(answerText(port.answer))});
    }
    // The summary names how many of all the ports asked answered: 1 of 3 when one answered among
    // three.
    return formatTable(rows, "  ") +
           texts::cli().cliScanSummary(answeredCount(answers), answers.size());
}

QJsonObject scanJson(const std::vector<PortAnswer>& answers) {
    QJsonArray ports;
    QJsonArray answered;
    for (const PortAnswer& port : answers) {
        const QString device = QString::fromStdString(port.device);
        ports.append(QJsonObject{{"device", device}, {"answer", answerKey(port.answer)}});
        if (port.answer == PortAnswer::Answer::Answered) {
            answered.append(device);
        }
    }
    // "ports" lists every port asked with its answer, and "answered" repeats just the names of
    // those that answered, in scan order.
    return {{"command", "scan"}, {"ports", ports}, {"answered", answered}};
}

} // namespace korvanel::cli
