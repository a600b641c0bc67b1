// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/QtTexts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace korvanel {

bool installQtTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/qt_sr.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace korvanel
