// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace korvanel::cli {

// Why a file could not be written at this path, found before a read spends half a minute on
// the chip; empty when nothing stands in the way. The path is used as the bytes it is.
std::string outputProblem(const std::string& path);

// Why a line could not be appended to the file at this path, found by opening it for appending
// (made when missing) without writing anything; empty when nothing stands in the way.
std::string appendableProblem(const std::string& path);

// The last part of a path, for showing: its bytes as given.
std::string baseName(const std::string& path);

} // namespace korvanel::cli
