// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "portsetup/PortSetup.h"

#include <QDialog>

#include <array>
#include <string>

class QComboBox;
class QLabel;

namespace korvanel {

// Shows the mapping of COM1 to COM4 for editing: each row a device to pick from the ports
// found or to type. Accepting hands the edits to the PortSetup; saving them is the caller's.
class PortsDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit PortsDialog(PortSetup& setup, QWidget* parent = nullptr);

    // Puts a device into a row as if the user had picked it, to be confirmed or changed.
    void offer(int com, const std::string& device);

    void accept() override;

  private:
    void fillChoices();
    void showDescription(int com);

    PortSetup& setup_;
    std::array<QComboBox*, PortSetup::comCount + 1> boxes_{}; // index 1 to 4
    std::array<QLabel*, PortSetup::comCount + 1> descriptions_{};
    QLabel* summary_ = nullptr;
};

} // namespace korvanel
