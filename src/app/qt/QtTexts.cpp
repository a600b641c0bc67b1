// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/QtTexts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace korvanel {

bool installQtTexts(QCoreApplication& app, texts::Language language) {
    // Qt's own texts are English already.
    if (language != texts::Language::Serbian) {
        // Any language but Serbian installs nothing and still reports success.
        return true;
    }
    // Parented to the application, so it stays installed for the program's life. A failed load
    // deletes it at once and reports false.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/qt_sr.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace korvanel
