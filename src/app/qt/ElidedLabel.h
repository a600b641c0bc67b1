// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QString>

namespace korvanel {

// One line of plain text that gives up room before its neighbours do: cut with "..." where
// it does not fit, whole in the tool tip. text() is the whole text.
class ElidedLabel final : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }
    // True while the label is too narrow for its whole text.
    bool elided() const;

    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString full_;
};

} // namespace korvanel
