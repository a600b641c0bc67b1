// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SerialLink.h"

#include <QJsonObject>

#include <optional>

#include <string>
#include <vector>

namespace korvanel::cli {

struct CliEnvironment;

// Whether a programmer answered on one of the system's ports.
struct PortAnswer {
    enum class Answer { Answered, Silent, NotOpened, Busy };
    std::string device;
    Answer answer = Answer::Silent;
    std::optional<PortInUse> holder; // Busy: who holds the port, where the system tells
};

// Asks on every port the system lists, one after the other, each for as long as the
// watchdog waits for an identification; stops at an interrupt with the ports asked so far.
std::vector<PortAnswer> scanForProgrammers(CliEnvironment& env);

std::string scanText(const std::vector<PortAnswer>& answers);
QJsonObject scanJson(const std::vector<PortAnswer>& answers);

} // namespace korvanel::cli
