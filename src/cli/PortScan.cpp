// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortScan.h"

#include "cli/CliApp.h"
#include "cli/InterruptiblePump.h"
#include "cli/TextTable.h"
#include "link/ProgrammerSession.h"
#include "texts/UserTexts.h"

#include <QJsonArray>

#include <algorithm>

namespace korvanel::cli {

namespace {

PortAnswer ask(CliEnvironment& env, const std::string& device) {
    const std::unique_ptr<SerialLink> link = env.makeDevice(device);
    if (!link) {
        return {device, PortAnswer::Answer::NotOpened, std::nullopt};
    }
    const std::unique_ptr<EventPump> linkPump = env.makePump(*link);
    InterruptiblePump pump(*linkPump, env.interrupted);
    ProgrammerSession session(*link, env.timer, pump);
    pump.onInterrupt([&session] { session.requestStop(); });
    env.timer.setTickHandler([&session] { session.watchdogTick(); });
    PortAnswer answer{device, PortAnswer::Answer::Silent, std::nullopt};
    if (!session.OpenPort(1)) {
        answer.holder = link->inUse();
        answer.answer = answer.holder ? PortAnswer::Answer::Busy : PortAnswer::Answer::NotOpened;
    } else {
        if (session.CheckProgrammer() == SessionEvent::Identified) {
            answer.answer = PortAnswer::Answer::Answered;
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

std::string_view answerText(PortAnswer::Answer answer) {
    switch (answer) {
    case PortAnswer::Answer::Answered:
        return texts::cliScanAnswered;
    case PortAnswer::Answer::NotOpened:
        return texts::cliScanNotOpened;
    case PortAnswer::Answer::Busy:
        return texts::cliScanBusy;
    case PortAnswer::Answer::Silent:
        break;
    }
    return texts::cliScanSilent;
}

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

std::vector<PortAnswer> scanForProgrammers(CliEnvironment& env) {
    std::vector<PortAnswer> answers;
    for (const SerialPortInfo& port : env.listPorts()) {
        if (env.interrupted() != 0) {
            break;
        }
        PortAnswer answer = ask(env, port.device);
        // A question cut short by the interrupt has no answer to tell.
        if (env.interrupted() != 0 && answer.answer != PortAnswer::Answer::Answered) {
            break;
        }
        answers.push_back(std::move(answer));
    }
    return answers;
}

std::string scanText(const std::vector<PortAnswer>& answers) {
    if (answers.empty()) {
        return std::string(texts::cliScanNoPorts);
    }
    std::vector<std::vector<std::string>> rows{splitCells(texts::cliScanHeader)};
    for (const PortAnswer& port : answers) {
        std::string answer(answerText(port.answer));
        if (port.holder) {
            answer += texts::cliScanHolder(port.holder->pid, port.holder->processName);
        }
        rows.push_back({port.device, answer});
    }
    return formatTable(rows, "  ") + texts::cliScanSummary(answeredCount(answers), answers.size());
}

QJsonObject scanJson(const std::vector<PortAnswer>& answers) {
    QJsonArray ports;
    QJsonArray answered;
    for (const PortAnswer& port : answers) {
        const QString device = QString::fromStdString(port.device);
        QJsonObject entry{{"device", device}, {"answer", answerKey(port.answer)}};
        if (port.holder && port.holder->pid) {
            entry["holderPid"] = static_cast<qint64>(*port.holder->pid);
        }
        if (port.holder && !port.holder->processName.empty()) {
            entry["holderProcess"] = QString::fromStdString(port.holder->processName);
        }
        ports.append(entry);
        if (port.answer == PortAnswer::Answer::Answered) {
            answered.append(device);
        }
    }
    return {{"command", "scan"}, {"ports", ports}, {"answered", answered}};
}

} // namespace korvanel::cli
