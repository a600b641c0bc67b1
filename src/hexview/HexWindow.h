// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QVBoxLayout;

namespace korvanel {

class BufferComparison;
class ComparisonPanel;
struct HexCommandOutcome;
class HexModel;
class HexSource;

// A window beside the main one that shows the buffer in hex and lets the user change it: go
// to an address, find bytes or text, overwrite bytes in place, fill a range, copy a range and
// paste over bytes, undo and redo. Bytes changed since the last load, read or save are marked;
// compared with a file, the differing bytes are marked and listed. A status line gives the
// length against the chip's size, the checksums and the count of changed bytes. It follows
// the source live and refuses every edit while the source is read-only.
class HexWindow final : public QWidget {
    Q_OBJECT

  public:
    explicit HexWindow(HexSource& source, QWidget* parent = nullptr);
    ~HexWindow() override;

    // The source changed: bytes, length, chip size or read-only.
    void sourceChanged();

    HexModel& model() { return *model_; }
    QTableView& table() { return *table_; }

    // The commands of the window's fields, each false (with a note saying why) when refused.
    bool goToAddress(const QString& address);
    bool findNext(const QString& what, bool asHex);
    bool fillRange(const QString& from, const QString& to, const QString& value);
    bool undo();
    bool redo();
    // The selected range, from its lowest byte to its highest, as "3F A0 01"; the byte at the
    // cursor without a selection.
    QString selectedHex() const;
    // Puts the selected range (the byte at the cursor without one) into the fill fields and
    // goes on to the value.
    void prepareFillOfSelection();
    // The field the keyboard goes to: Ctrl+G, Ctrl+F.
    QLineEdit& addressField() { return *address_; }
    QLineEdit& findField() { return *find_; }
    // Over the bytes from the cursor: hex bytes in the hex half, characters in the text half.
    bool paste(const QString& text);

    // Marks and lists where the buffer differs from the file's bytes, until ended.
    void compareWith(const std::string& name, std::vector<std::uint8_t> fileBytes);
    void endComparison();
    // The cursor moves to the next or previous difference, round the ends.
    bool nextDifference();
    bool previousDifference();
    QString comparisonText() const;
    QTableView& differenceTable();

    std::optional<std::size_t> currentAddress() const;
    QString statusText() const;
    QString noteText() const;
    // The running operation's progress or the last one's outcome, as the main window's status
    // shows it: this window may cover that, and the result belongs where the eyes are.
    void setOperationText(const QString& text);
    QString operationText() const;

  signals:
    // The user asked to compare the buffer with a file.
    void compareRequested();
    // Moved, resized or closed: a place worth remembering.
    void placeChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildControls();
    void buildKeyboard();
    void showContextMenu(const QPoint& at);
    // The lowest and the highest byte selected, or the one at the cursor; none for neither.
    std::optional<std::pair<std::size_t, std::size_t>> selectedRange() const;
    void buildComparison(QVBoxLayout* layout);
    void keepOnScreen();
    void goToDifference(std::optional<std::size_t> position);
    void showNote(std::string_view text);
    // Shows the command's note and selects what it found or changed; true when it was done.
    bool apply(const HexCommandOutcome& outcome);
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
    QPushButton* undo_ = nullptr;
    QPushButton* redo_ = nullptr;
    QPushButton* compare_ = nullptr;
    ComparisonPanel* comparisonPanel_ = nullptr;
    std::unique_ptr<BufferComparison> comparison_;
    QTimer* placeTimer_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* operation_ = nullptr;
};

} // namespace korvanel
