// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormCommands.h"
#include "app/View.h"
#include "settings/SettingKeys.h"
#include "texts/Language.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QToolButton;
class QDragEnterEvent;
class QDropEvent;

namespace korvanel {
class LinkStatus;
class LinkStatusBar;
class LogWindow;
class OperationLog;
class SerialPortList;
class SettingsStore;
} // namespace korvanel

namespace korvanel {

class HexSource;
class HexWindow;

// The program's one window. It shows what Form1 tells it through View and forwards every
// user event to FormCommands; it decides nothing itself.
class MainWindow final : public QMainWindow, public View {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);

    void setCommands(FormCommands& commands);
    // What the port setup edits: the settings the port router reads and the ports present.
    void setPortSetup(SettingsStore& settings, const SerialPortList& ports);
    void setOperationLog(OperationLog& log);

    void showLinkStatus(const LinkStatus& status);
    // Opens the port setup, with a device already put in for one COM number when com is 1 to 4.
    void openPortSetup(int com = 0, const std::string& device = {});
    // Stores the language for the next start and says so.
    void chooseLanguage(texts::Language language);
    void openLog();

    void setCaption(const std::string& text) override;
    void setBufferSource(const std::string& text) override;
    void setStatus(const std::string& text) override;
    void setStatusStyle(StatusStyle style) override;
    void setPercentText(const std::string& text) override;
    void setProgress(int percent) override;
    void setButtonPressed(int index, bool pressed) override;
    void setSaveEnabled(bool enabled) override;
    void setPortChecked(int port, bool checked) override;
    void setListPosition(int family, int position) override;
    void showList(int family) override;
    void setSelectedName(const std::string& name) override;
    void showPackage(Package package) override;
    void setSuffixVisible(bool visible) override;
    void setSuffixChecked(bool checked) override;
    void setBusy(bool busy) override;
    void focusBufferSource() override;
    void showAbout() override;
    void setRecentFiles(const std::vector<std::string>& paths) override;

    // The hex view of the buffer, "Pregled bafera" (F9), built when first opened. The
    // source's owner calls hexSourceChanged for every change of the buffer.
    void attachHexView(HexSource& source);
    void hexSourceChanged();
    // Null until the hex view was first opened.
    HexWindow* hexWindow() const { return hexWindow_; }
    void offerPortSetup(int com, const std::string& device) override;
    void showComparison(const std::string& name, std::vector<std::uint8_t> fileBytes) override;
    void setJsonLogFile(const std::string& path) override;
    void showJsonLogFailure(const std::string& message) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    using Handler = void (FormCommands::*)();

    void buildMenus();
    void buildRecentFiles(QMenu* buffer);
    void buildTools();
    void showHexView();
    void placeHexView();
    void rememberHexViewPlace();
    QAction* addCommand(QMenu* menu, const char* name, std::string_view caption,
                        const QKeySequence& shortcut, Handler handler);
    void buildToolBar(QWidget* client);
    void buildSelection(QWidget* client);
    void buildBufferAndStatus(QWidget* client);
    void fitStatus();
    void fitPercent();
    void updateEnabled();
    void openPendingOffer();

    FormCommands* commands_ = nullptr;
    SettingsStore* settings_ = nullptr;
    const SerialPortList* portList_ = nullptr;
    OperationLog* log_ = nullptr;
    LogWindow* logWindow_ = nullptr;
    LinkStatusBar* linkStatus_ = nullptr;
    QAction* stop_ = nullptr;
    std::optional<std::pair<int, std::string>> pendingOffer_;
    QAction* portSetup_ = nullptr;
    QAction* logAction_ = nullptr;
    QAction* jsonLog_ = nullptr;
    std::vector<std::pair<texts::Language, QAction*>> languages_;
    bool busy_ = false;
    bool saveEnabled_ = false;
    bool placed_ = false;

    QAction* save_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::vector<QAction*> recent_;
    HexSource* hexSource_ = nullptr;
    HexWindow* hexWindow_ = nullptr;
    // The main window's commands that also work while the hex view has the focus.
    std::vector<QAction*> sharedShortcuts_;
    QWidget* toolBar_ = nullptr;
    // Every command that a busy window refuses, apart from the two save commands.
    std::vector<QAction*> busyActions_;
    std::array<QAction*, settings::comCount + 1> ports_{}; // index 1 to 4
    std::array<QToolButton*, 21> buttons_{};               // index 1 to 20; none for separators
    QButtonGroup* families_ = nullptr;
    std::array<QComboBox*, 5> lists_{}; // index 1 to 4
    QGroupBox* suffixFrame_ = nullptr;
    QCheckBox* suffixBox_ = nullptr;
    QLabel* selectedName_ = nullptr;
    QWidget* dip8_ = nullptr;
    QWidget* dip14_ = nullptr;
    QLineEdit* bufferSource_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* percent_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

} // namespace korvanel
