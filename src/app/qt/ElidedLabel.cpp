// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/ElidedLabel.h"

#include <QPainter>

namespace korvanel {

// Plain text, so a name holding characters such as '<' is shown as typed rather than read as
// markup.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Its whole width when there is room, down to "..." when there is not.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// setText keeps text() and the inherited size hint at the whole text, while paintEvent draws full_
// cut to the current width; the tool tip always carries the whole text.
void ElidedLabel::setFullText(const QString& text) {
    full_ = text;
    setText(text);
    setToolTip(text);
    update();
}

bool ElidedLabel::elided() const {
    return fontMetrics().horizontalAdvance(full_) > contentsRect().width();
}

// The width of "..." alone, so a layout may squeeze the label down to just the ellipsis.
QSize ElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("...")),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, static_cast<int>(alignment()) | Qt::TextSingleLine,
                     fontMetrics().elidedText(full_, Qt::ElideRight, area.width()));
}

} // namespace korvanel
