// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/QtText.h"

#include <QRect>

class QWidget;

namespace korvanel {

// The window layouts are drawn in twips; at 96 dots per inch 15 twips make one pixel.
constexpr int fromTwips(int twips) {
    return (twips + 7) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height) {
    return {fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height)};
}

// Places a top-level window, frame included as far as it is known, in the middle of the
// screen's available area.
void centreOnScreen(QWidget& window);

} // namespace korvanel
