// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/Language.h"

class QCoreApplication;

namespace korvanel {

// Puts Qt's own texts (the file dialogs, their questions, the standard buttons, the context
// menus) into the language the program's own texts are shown in: Serbian from the compiled
// translation, English as Qt has them. False when the compiled translation is missing from the
// program.
bool installQtTexts(QCoreApplication& app, texts::Language language = texts::Language::Serbian);

} // namespace korvanel
