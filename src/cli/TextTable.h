// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace korvanel::cli {

// Rows of cells in aligned columns, two blanks apart, each row on its own line; an indent
// goes before every row.
std::string formatTable(const std::vector<std::vector<std::string>>& rows,
                        const std::string& indent = "");

// "a|b|c" as cells: the headers of the user texts are written that way.
std::vector<std::string> splitCells(std::string_view text);

} // namespace korvanel::cli
