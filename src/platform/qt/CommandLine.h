// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace korvanel {

// The arguments after the program's name, once QCoreApplication has taken its own. On Unix
// they are argv's bytes as the system gave them: a file name is bytes there, and one that is not
// UTF-8 must reach the file system unchanged. On Windows argv is in the ANSI code page, so Qt's
// Unicode view is taken instead, as UTF-8, the encoding the file layer expects there.
std::vector<std::string> commandLineArguments(int argc, const char* const* argv);

} // namespace korvanel
