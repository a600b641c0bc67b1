// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace korvanel {

// Puts Qt's own texts (the file dialogs, their questions, the standard buttons, the context
// menus) into Serbian, whatever the system's language, as the program's own texts are.
// False when the compiled translation is missing from the program.
bool installQtTexts(QCoreApplication& app);

} // namespace korvanel
