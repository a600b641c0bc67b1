// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

#include <optional>
#include <string>

namespace korvanel {

// Where the hex view's frame goes on the screen's available area: at its remembered place
// when that is still on the screen, else beside the main window where there is room, else
// under the main window's tool bar. Wherever it goes it lies wholly on the available area and
// leaves keepClear (the main window from its title to its tool bar) uncovered, shrinking when
// it must.
QRect hexViewPlace(const QRect& available, const QRect& mainFrame, const QRect& keepClear,
                   QSize wanted, std::optional<QRect> remembered);

// The place as the settings keep it: "left,top,width,height".
std::string placeText(const QRect& place);
std::optional<QRect> parsePlace(const std::string& text);

} // namespace korvanel
