// SPDX-License-Identifier: GPL-3.0-or-later
#include "hexview/HexPlacement.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace korvanel {

namespace {

// The rectangle moved the least that brings it onto the area; its size already fits.
QRect movedOnto(QRect rect, const QRect& area) {
    // Each coordinate is clamped between the area's start and the last position where the
    // rectangle still fits. This relies on the size already fitting, which hexViewPlace ensures
    // with boundedTo.
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() + 1 - rect.width()));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() + 1 - rect.height()));
    return rect;
}

} // namespace

QRect hexViewPlace(const QRect& available, const QRect& mainFrame, const QRect& keepClear,
                   QSize wanted, std::optional<QRect> remembered) {
    // The remembered size wins over the wanted one; either is shrunk to the available area.
    const QSize size = (remembered ? remembered->size() : wanted).boundedTo(available.size());
    if (remembered) {
        // The remembered place is pulled back onto the screen, and it is used only if it then
        // leaves keepClear uncovered.
        const QRect place = movedOnto(QRect(remembered->topLeft(), size), available);
        if (!place.intersects(keepClear)) {
            return place;
        }
    }
    // First tries the right of the main frame, then the left. A spot counts only if movedOnto left
    // its left edge alone, meaning the whole frame fit beside without being pushed over.
    for (const int left : {mainFrame.right() + 1, mainFrame.left() - size.width()}) {
        const QRect beside = movedOnto(QRect(QPoint(left, mainFrame.top()), size), available);
        if (beside.left() == left && !beside.intersects(keepClear)) {
            return beside;
        }
    }
    // The last resort is just under keepClear, with top clamped into the area and the height cut
    // to what remains below it.
    const int top = std::clamp(keepClear.bottom() + 1, available.top(), available.bottom());
    const QRect below(QPoint(mainFrame.left(), top),
                      QSize(size.width(), std::min(size.height(), available.bottom() + 1 - top)));
    // The final move is confined to the strip from top down, so it cannot rise back over
    // keepClear.
    return movedOnto(below,
                     QRect(available.left(), top, available.width(), available.bottom() + 1 - top));
}

// Example: QRect(10, 20, 300, 400) is kept as "10,20,300,400".
std::string placeText(const QRect& place) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(place.left())
        .arg(place.top())
        .arg(place.width())
        .arg(place.height())
        .toStdString();
}

// Needs exactly four comma-separated integers, each trimmed, with positive width and height:
// "10,20,0,400" and "10,20,300" both give none.
std::optional<QRect> parsePlace(const std::string& text) {
    const QStringList parts = QString::fromStdString(text).split(',');
    if (parts.size() != 4) {
        return std::nullopt;
    }
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    if (values[2] <= 0 || values[3] <= 0) {
        return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace korvanel
