// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtWallClock.h"

#include <QDateTime>
#include <QSysInfo>

namespace korvanel {

std::string QtWallClock::isoTime() const {
    const QDateTime now = QDateTime::currentDateTime();
    // The local time with its offset from UTC, which the text then names.
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
}

std::string QtWallClock::hostName() const {
    return QSysInfo::machineHostName().toStdString();
}

} // namespace korvanel
