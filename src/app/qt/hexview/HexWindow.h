// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace korvanel {

class HexModel;
class HexSource;

// A window beside the main one that shows the buffer in hex and lets the user change it: go
// to an address, find bytes or text, overwrite bytes in place and fill a range. A status line
// gives the length against the chip's size and the checksums. It follows the source live and
// refuses every edit while the source is read-only.
class HexWindow final : public QWidget {
    Q_OBJECT

  public:
    explicit HexWindow(HexSource& source, QWidget* parent = nullptr);

    // The source changed: bytes, length, chip size or read-only.
    void sourceChanged();

    HexModel& model() { return *model_; }
    QTableView& table() { return *table_; }

    // The commands of the window's fields, each false (with a note saying why) when refused.
    bool goToAddress(const QString& address);
    bool findNext(const QString& what, bool asHex);
    bool fillRange(const QString& from, const QString& to, const QString& value);

    std::optional<std::size_t> currentAddress() const;
    QString statusText() const;
    QString noteText() const;

  private:
    void buildControls();
    void showNote(std::string_view text);
    void selectBytes(std::size_t address, std::size_t count);
    void updateStatus();
    void updateReadOnly();

    HexSource& source_;
    HexModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* find_ = nullptr;
    QComboBox* findAs_ = nullptr;
    QLineEdit* fillFrom_ = nullptr;
    QLineEdit* fillTo_ = nullptr;
    QLineEdit* fillValue_ = nullptr;
    QPushButton* fill_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace korvanel
