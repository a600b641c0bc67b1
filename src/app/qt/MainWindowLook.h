// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/qt/UiSupport.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <string_view>

class QLabel;
class QWidget;

// The main window's sizes, fonts and colours, shared by the files that build and update it.
namespace korvanel::window_look {

inline const QColor listBackground(255, 224, 192);

inline constexpr int clientWidth = fromTwips(8280);
// Long paths in the recent files are shortened in the middle, keeping drive and name.
inline constexpr int recentWidth = 480;
inline constexpr int clientHeight = fromTwips(4605);
inline constexpr int toolBarHeight = fromTwips(660);
inline constexpr QSize toolButtonSize(fromTwips(585), fromTwips(570));
inline constexpr QSize toolIconSize(32, 32);
inline constexpr int separatorWidth = 8;

// Pixel sizes keep the type in step with the pixel layout whatever the screen's dots per
// inch: 8.25, 9.75, 10 and 12 points at 96 dots per inch.
inline constexpr int smallPixels = 11;
inline constexpr int failurePixels = 13;
inline constexpr int statusPixels = 16;
inline constexpr int headingPixels = 48;

QFont sansFont(int pixels, bool bold);
void setBackground(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);
// A label that grows with its text keeps its designed left edge and never gets smaller
// than designed.
QLabel* addLabel(QWidget* parent, std::string_view text, const QRect& designed, bool bold = false);
// The largest heading size up to the designed one at which the text fits the width.
QFont fittedHeading(QFont font, const QString& text, int width);

} // namespace korvanel::window_look
