// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/MainWindowLook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace korvanel::window_look {

// Starts from the application's default font, so only the size and weight change; sizes are in
// pixels rather than points.
QFont sansFont(int pixels, bool bold) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Copies the widget's palette and changes only the Base and Button roles, so every other colour
// stays as the widget already had it.
void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// The small font is set before sizeHint is read, so the hint measures the text as shown. Each
// dimension takes the larger of designed and hinted: a designed width of 60 with text needing 75
// gives 75, and x and y stay as designed.
QLabel* addLabel(QWidget* parent, std::string_view text, const QRect& designed, bool bold) {
    auto* label = new QLabel(qtText(text), parent);
    label->setFont(sansFont(smallPixels, bold));
    const QSize hint = label->sizeHint();
    label->setGeometry(designed.x(), designed.y(), std::max(designed.width(), hint.width()),
                       std::max(designed.height(), hint.height()));
    return label;
}

// The first try is always headingPixels, whatever size the passed font had. If no size down to 12
// fits, the loop ends with 12 set, one above smallPixels.
QFont fittedHeading(QFont font, const QString& text, int width) {
    for (int pixels = headingPixels; pixels > smallPixels; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= width) {
            break;
        }
    }
    return font;
}

} // namespace korvanel::window_look
