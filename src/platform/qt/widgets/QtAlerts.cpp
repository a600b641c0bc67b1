// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/widgets/QtAlerts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace korvanel {

QString alertText(const std::string& text) {
    // CRLF pairs go first so each becomes one break, not two: "a\r\nb" gives "a\nb", then any lone
    // CR becomes LF.
    QString converted = QString::fromStdString(text);
    converted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    converted.replace(u'\r', u'\n');
    return converted;
}

void QtAlerts::showMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Korvanel"), alertText(text),
                    QMessageBox::Ok, parent_);
    // Plain text, so characters that look like markup show as typed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtAlerts::confirm(const std::string& text, const std::string& yes, const std::string& no) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Korvanel"), alertText(text),
                    QMessageBox::NoButton, parent_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* accept = box.addButton(QString::fromStdString(yes), QMessageBox::YesRole);
    QPushButton* decline = box.addButton(QString::fromStdString(no), QMessageBox::NoRole);
    // Enter and Escape both choose the decline button.
    box.setDefaultButton(decline);
    box.setEscapeButton(decline);
    box.exec();
    // Any way of closing the box other than clicking the accept button returns false.
    return box.clickedButton() == accept;
}

void QtAlerts::beep() {
    QApplication::beep();
}

} // namespace korvanel
