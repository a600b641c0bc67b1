// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TextTable.h"

#include <algorithm>

namespace korvanel::cli {

std::string formatTable(const std::vector<std::vector<std::string>>& rows,
                        const std::string& indent) {
    // A column is as wide as its longest cell in any row, and rows may have different numbers of
    // cells.
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], row[c].size());
        }
    }
    std::string text;
    for (const auto& row : rows) {
        std::string line = indent;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size()) {
                // Each cell but the last is padded to its column's width plus two: in a column 5
                // wide, "ab" gets 5 spaces.
                line.append(widths[c] - row[c].size() + 2, ' ');
            }
        }
        // Trailing blanks are dropped, for example when the last cells are empty.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        text += line + "\n";
    }
    return text;
}

// Splits at every bar. "a||b" gives "a", "", "b", and an empty text gives one empty cell. At the
// last cell bar is npos, so substr takes the rest.
std::vector<std::string> splitCells(std::string_view text) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const auto bar = text.find('|', start);
        cells.emplace_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos) {
            return cells;
        }
        start = bar + 1;
    }
}

} // namespace korvanel::cli
