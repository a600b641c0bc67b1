// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs and menus Qt itself builds, as the program shows them: in Serbian, and the file
// dialogs opening on the folder, filter and name they are given.
#include "TestMain.h"
#include "app/qt/QtTexts.h"
#include "platform/qt/widgets/QtAlerts.h"
#include "platform/qt/widgets/QtFileDialog.h"
#include "texts/WindowTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <set>

using namespace korvanel;

namespace {

// Installed before the program's translation, so it hears only of the texts that the
// translation did not know.
class MissedTexts final : public QTranslator {
  public:
    // Filled by translate with entries of the form "context: source (disambiguation)". It is
    // mutable because translate is const. init clears it before each data row, so a row reports
    // only the texts it asked for itself.
    mutable QStringList missed;

    // Qt asks installed translators from the most recently installed to the first, stopping at the
    // first non-empty answer, so this one is reached only when every later translator had no text.
    // Returning an empty string also makes Qt show the English source text, which englishIn can
    // then catch as well.
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int) const override {
        // Key names, as printed on the keys, stay as they are.
        if (qstrcmp(context, "QShortcut") != 0) {
            missed.append(QStringLiteral("%1: %2 (%3)")
                              .arg(context, sourceText, disambiguation ? disambiguation : ""));
        }
        return {};
    }
    // A QTranslator with nothing loaded counts as empty; this one always reports that it holds
    // texts.
    bool isEmpty() const override { return false; }
};

// Words of Qt's English texts, and of the system's when its locale is English (sizes, dates,
// file types), that a Serbian text of the program never contains.
const QRegularExpression english(
    QStringLiteral("\\b(Look|name|type|Open|Save|Cancel|Name|Size|Type|Date|Modified|Back|"
                   "Forward|Parent|Directory|Create|New|Folder|List|Detail|View|Rename|Delete|"
                   "Show|hidden|Remove|Recent|Places|Sidebar|Computer|already|exists|replace|"
                   "Are you sure|Yes|No|OK|Undo|Redo|Cut|Copy|Paste|Select|All|Step|Scroll|"
                   "Page|edge|Top|Bottom|bytes|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|"
                   "unknown|File)\\b"));

// Every text a widget and what it holds can show: captions, tool tips, actions (the menus
// they go into included), list items, column headers and cells.
QStringList textsOf(QWidget* root) {
    QStringList texts;
    // findChildren searches all descendants, not only direct children. Prepending root makes the
    // root's own caption and tool tip count too.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        // Tool tips and accessible names are taken from every widget, whatever its type. The empty
        // ones are dropped at the end.
        texts << widget->toolTip() << widget->accessibleName();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                texts << combo->itemText(i);
            }
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            const QAbstractItemModel* model = view->model();
            // Rows and columns are counted under the view's root index, so a file dialog's list
            // yields the entries of the folder it shows. A view without a model contributes only
            // its tool tip, accessible name and actions.
            for (int column = 0; model && column < model->columnCount(view->rootIndex());
                 ++column) {
                texts << model->headerData(column, Qt::Horizontal).toString();
                for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                    texts << model->index(row, column, view->rootIndex()).data().toString();
                }
            }
        }
        // These are actions added to the widget, such as the entries of a menu.
        for (const QAction* action : widget->actions()) {
            texts << action->text() << action->toolTip();
        }
    }
    // This also catches actions owned by the root that were never added to any widget. A text may
    // appear twice, which is harmless because the checks only ask whether a text is present.
    for (const QAction* action : root->findChildren<QAction*>()) {
        texts << action->text();
    }
    // Strips mnemonic markers, so that "&Otkazi" compares equal to the expected "Otkazi".
    texts.replaceInStrings(QStringLiteral("&"), QString());
    // Drops the empty tool tips and names collected above, so they do not show up in failure
    // messages.
    texts.removeAll(QString());
    return texts;
}

// Keeps each text that holds one of the English words as a whole word. For example, "2 B" passes,
// while "2 bytes" is reported.
QStringList englishIn(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts) {
        if (english.match(text).hasMatch()) {
            found << text;
        }
    }
    return found;
}

// The texts of the menu a right click on widget opens, read while it is open.
QStringList contextMenuOf(QWidget* widget, QPoint at = QPoint(4, 4)) {
    QStringList texts;
    // The timer is queued before the event is sent. If the widget opens its menu with a nested
    // event loop, the timer fires inside that loop while the menu is open; closing the menu then
    // lets sendEvent return. If no menu opens, nothing is read and the list comes back empty.
    QTimer::singleShot(0, [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        texts = textsOf(menu);
        menu->close();
    });
    // The position is in the widget's own coordinates, and the global position is derived from it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return texts;
}

// Builds the standard edit menu without showing it, since its texts can be read directly. The
// caller owns the menu that createStandardContextMenu returns, so unique_ptr deletes it.
QStringList contextMenuOfEdit(QWidget* widget) {
    std::unique_ptr<QMenu> menu;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        menu.reset(line->createStandardContextMenu());
    } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        menu.reset(text->createStandardContextMenu());
    }
    // "no menu" matches no expected text, so a widget of any other type fails the row's contains
    // check.
    return menu ? textsOf(menu.get()) : QStringList{"no menu"};
}

// Runs act on the modal dialog of type Dialog once it shows; act closes it.
template <class Dialog> void whenShown(std::function<void(Dialog&)> act) {
    // Callers must call this before the dialog's blocking show call. The zero timer then fires
    // inside the dialog's own modal loop, once it is the active modal widget. If another modal
    // window is showing, it is closed so the test does not hang, and QFAIL returns from the lambda
    // before act runs.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (dialog == nullptr) {
            if (modal != nullptr) {
                modal->close();
            }
            QFAIL("not the dialog expected");
        }
        act(*dialog);
    });
}

// A folder with a file to overwrite and a folder to step into.
struct Folder {
    // QTemporaryDir removes the folder and everything in it when the Folder is destroyed.
    QTemporaryDir dir;
    Folder() {
        // The subfolder and the file give the listing two rows, which is the count that listed
        // waits for.
        QDir(dir.path()).mkdir(QStringLiteral("arhiva"));
        QFile old(dir.filePath(QStringLiteral("stari.bin")));
        if (old.open(QIODevice::WriteOnly)) {
            // Writing two bytes makes the dialog's size column show "2 B", the text the "load
            // dialog" row expects.
            old.write("\x01\x02", 2);
        }
    }
    QString path() const { return dir.path(); }
};

FileDialogOptions loadOptions(const QString& folder) {
    FileDialogOptions options;
    options.title = texts::window().loadDialogTitle;
    options.firstFilters = texts::window().loadDialogFilterSupported;
    options.filter = texts::window().loadDialogFilter;
    options.moreFilters = texts::window().loadDialogFilterFormats;
    // Converted from Qt's UTF-16 to a std::string in UTF-8.
    options.folder = folder.toStdString();
    return options;
}

FileDialogOptions saveOptions(const QString& folder) {
    FileDialogOptions options;
    // overwritePrompt makes accepting an existing name ask first; the "overwrite question" row
    // depends on this.
    options.flags = dialog_flags::overwritePrompt | dialog_flags::hideReadOnly;
    options.title = texts::window().saveDialogTitle;
    options.filter = texts::window().saveDialogFilter;
    options.moreFilters = texts::window().saveDialogFilterFormats;
    options.fileName = texts::window().saveDialogFileName;
    // In the save tests, a typed "kopija" becomes "kopija.bin" with the binary filter but
    // "kopija.hex" with the Intel HEX filter.
    options.defaultSuffix = "bin";
    options.folder = folder.toStdString();
    return options;
}

// The dialog's list with its columns, once Qt has read the folder in the background.
QAbstractItemView* listed(QFileDialog& dialog) {
    // Detail mode switches to the tree view, whose header carries the name, size, type and date
    // columns.
    dialog.setViewMode(QFileDialog::Detail);
    // "treeView" is the object name of the file dialog's detail list.
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    const bool read =
        QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) >= 2; });
    return read ? view : nullptr;
}

using Scene = std::function<QStringList()>;

enum class FileDialogKind { Load, Save };

// The program's load or save dialog over a Folder of its own: act takes the texts from it, and
// the dialog closes after act.
Scene onFileDialog(FileDialogKind kind, std::function<void(QFileDialog&, QStringList&)> act) {
    // Each run of the scene makes its own Folder, so every data row starts from a fresh folder
    // holding exactly stari.bin and arhiva.
    return [kind, act] {
        Folder folder;
        QStringList texts;
        // Capturing by reference is valid because showOpen and showSave return only after the
        // modal dialog has closed.
        whenShown<QFileDialog>([&texts, &act](QFileDialog& dialog) {
            act(dialog, texts);
            // Rejecting closes the dialog so that the blocking show call returns. Whatever it
            // returns is not used here.
            dialog.reject();
        });
        if (kind == FileDialogKind::Load) {
            QtFileDialog().showOpen(loadOptions(folder.path()));
        } else {
            QtFileDialog().showSave(saveOptions(folder.path()));
        }
        return texts;
    };
}

} // namespace

// Lets a std::function be stored as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Scene)

class QtTextsTest : public QObject {
    Q_OBJECT

    MissedTexts missed_;

  private slots:
    void initTestCase() {
        // Makes QStandardPaths return test locations, so that what the dialogs read and remember
        // does not mix with the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        // Installed before installQtTexts runs, so any translator that call installs is asked
        // before this one.
        QCoreApplication::installTranslator(&missed_);
        QVERIFY(installQtTexts(*QCoreApplication::instance()));
    }

    void init() { missed_.missed.clear(); }

    void everythingQtShowsIsSerbian_data() {
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QString>("expected"); // one Serbian text the scene must show

        // Waits for the listing so that the cells, including sizes, types and dates, are checked
        // as well.
        const auto dialogTexts = [](QFileDialog& dialog, QStringList& texts) {
            QVERIFY(listed(dialog));
            texts = textsOf(&dialog);
        };
        const auto fileListMenu = [](QFileDialog& dialog, QStringList& texts) {
            QAbstractItemView* view = listed(dialog);
            QVERIFY(view);
            // Selects the first row so that the menu opens on an entry, not on empty space. The
            // sidebar's menu is read as well.
            view->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()));
            texts =
                contextMenuOf(view->viewport(), view->visualRect(view->currentIndex()).center());
            texts << contextMenuOf(dialog.findChild<QWidget*>(QStringLiteral("sidebar")));
        };
        const auto overwriteQuestion = [](QFileDialog& dialog, QStringList& texts) {
            // Queued before accept. Accepting the name of the existing stari.bin brings up the
            // question as a new modal window inside the file dialog's loop.
            whenShown<QMessageBox>([&texts](QMessageBox& box) {
                texts = textsOf(&box);
                box.button(QMessageBox::No)->click();
            });
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("stari.bin"));
            // QFileDialog declares accept as protected, so it is called through QDialog. The call
            // is virtual, so the file dialog's own accept still runs and checks the name.
            static_cast<QDialog&>(dialog).accept();
            QVERIFY(dialog.isVisible()); // "Ne" keeps the dialog open
        };
        const auto deleteQuestion = [](QFileDialog& dialog, QStringList& texts) {
            QAbstractItemView* view = listed(dialog);
            QVERIFY(view);
            view->setCurrentIndex(view->model()->index(0, 0, view->rootIndex()));
            // The menu enables the command for what it was opened on.
            contextMenuOf(view->viewport(), view->visualRect(view->currentIndex()).center());
            whenShown<QMessageBox>([&texts](QMessageBox& box) {
                texts = textsOf(&box);
                box.button(QMessageBox::No)->click();
            });
            // "qt_delete_action" is the object name of the list's delete command. Its question is
            // answered "No", so no entry is removed.
            dialog.findChild<QAction*>(QStringLiteral("qt_delete_action"))->trigger();
        };
        using enum FileDialogKind;
        // "2 B" is the size cell of the two-byte stari.bin.
        QTest::newRow("load dialog") << onFileDialog(Load, dialogTexts) << "2 B";
        QTest::newRow("save dialog") << onFileDialog(Save, dialogTexts) << "Tip fajla:";
        QTest::newRow("file list menu")
            << onFileDialog(Load, fileListMenu) << "Prikazi skrivene fajlove";
        QTest::newRow("overwrite question")
            << onFileDialog(Save, overwriteQuestion)
            << "stari.bin vec postoji.\nDa li zelite da ga zamenite?";
        QTest::newRow("delete question") << onFileDialog(Load, deleteQuestion) << "Ne";

        // Returns the folder's entries instead of texts, so the check is that the new folder got
        // the Serbian name. With arhiva already present, the list is "arhiva" and "Nova fascikla".
        QTest::newRow("new folder") << Scene([] {
            Folder folder;
            whenShown<QFileDialog>([](QFileDialog& dialog) {
                dialog.findChild<QAbstractButton*>(QStringLiteral("newFolderButton"))->click();
                dialog.reject();
            });
            QtFileDialog().showSave(saveOptions(folder.path()));
            return QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        }) << "Nova fascikla";

        QTest::newRow("message box") << Scene([] {
            QStringList texts;
            whenShown<QMessageBox>([&texts](QMessageBox& box) {
                texts = textsOf(&box);
                box.accept();
            });
            QtAlerts().showMessage("Greska");
            return texts;
        }) << "U redu";

        // Never shown; the buttons' texts can be read straight from the box.
        QTest::newRow("dialog buttons") << Scene([] {
            QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            return textsOf(&buttons);
        }) << "Otkazi";

        QTest::newRow("text field menu") << Scene([] {
            QLineEdit edit(QStringLiteral("COM1"));
            edit.selectAll();
            return contextMenuOfEdit(&edit);
        }) << "Nalepi\tCtrl+V";

        QTest::newRow("read-only field menu") << Scene([] {
            QLineEdit edit(QStringLiteral("/d/dump.bin"));
            edit.setReadOnly(true);
            edit.selectAll();
            return contextMenuOfEdit(&edit);
        }) << "Izaberi sve\tCtrl+A";

        QTest::newRow("text area menu") << Scene([] {
            QTextEdit edit(QStringLiteral("tekst"));
            edit.selectAll();
            return contextMenuOfEdit(&edit);
        }) << "Kopiraj\tCtrl+C";

        QTest::newRow("spin box menu") << Scene([] {
            QSpinBox box;
            box.setRange(0, 10);
            box.setValue(5);
            // Shown so that the widget has a place on screen for mapToGlobal and the popup.
            box.show();
            return contextMenuOf(&box);
        }) << "Povecaj";

        QTest::newRow("scroll bar menu") << Scene([] {
            QScrollBar bar(Qt::Vertical);
            bar.resize(16, 200);
            bar.show();
            QScrollBar across(Qt::Horizontal);
            across.resize(200, 16);
            across.show();
            // Vertical and horizontal bars offer different menus, so both are read into one list.
            return contextMenuOf(&bar) + contextMenuOf(&across);
        }) << "Pomeri ovde";
    }

    void everythingQtShowsIsSerbian() {
        QFETCH(Scene, scene);
        QFETCH(QString, expected);
        const QStringList texts = scene();
        // On failure, each check prints the texts it looked at, joined with "|".
        QVERIFY2(texts.contains(expected), qPrintable(texts.join(u'|')));
        QVERIFY2(englishIn(texts).isEmpty(), qPrintable(englishIn(texts).join(u'|')));
        QVERIFY2(missed_.missed.isEmpty(), qPrintable(missed_.missed.join(u'|')));
    }
};

// The program's file dialogs open on the folder, filter and name they are given, and report
// the filter the user left them on.
class QtFileDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A remembered filter written with ";" is shown with spaces, and "*.*" is shown as "*". A
    // filter that is no longer among those offered, such as the last row's, falls back to the
    // first filter.
    void loadDialogOpensWhereItWasLeft_data() {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing remembered")
            << ""
            << "Svi podrzani (*.bin *.hex *.ihx *.ihex *.srec *.s19 *.s28 *.s37 *.mot)";
        QTest::newRow("Intel HEX") << "Intel HEX fajlovi (*.hex;*.ihx;*.ihex)"
                                   << "Intel HEX fajlovi (*.hex *.ihx *.ihex)";
        QTest::newRow("all files") << "Svi fajlovi (*.*)"
                                   << "Svi fajlovi (*)";
        QTest::newRow("no longer offered") << "Stari filter (*.old)|*.old"
                                           << "Svi podrzani (*.bin *.hex *.ihx *.ihex *.srec "
                                              "*.s19 *.s28 *.s37 *.mot)";
    }
    void loadDialogOpensWhereItWasLeft() {
        QFETCH(QString, remembered);
        QFETCH(QString, shown);
        Folder folder;
        FileDialogOptions options = loadOptions(folder.path());
        options.selectedFilter = remembered.toStdString();
        bool seen = false;
        whenShown<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.directory().absolutePath(), QDir(folder.path()).absolutePath());
            // The dialog shows five filters, and the load options place "Svi podrzani" first and
            // the binary filter second.
            QCOMPARE(dialog.nameFilters().size(), 5);
            QVERIFY(dialog.nameFilters().constFirst().startsWith("Svi podrzani (*.bin *.hex"));
            QCOMPARE(dialog.nameFilters().at(1), QString("Binarni fajlovi (*.bin)"));
            QCOMPARE(dialog.selectedNameFilter(), shown);
            // The user moves to the last filter, S-record, and picks a file.
            auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            // End selects the combo's last entry, the S-record filter.
            QTest::keyClick(types, Qt::Key_End);
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("stari.bin"));
            seen = true;
            static_cast<QDialog&>(dialog).accept();
        });
        const auto choice = QtFileDialog().showOpen(options);
        QVERIFY(seen);
        QVERIFY(choice.has_value());
        QCOMPARE(QString::fromStdString(choice->path), QDir(folder.path()).filePath("stari.bin"));
        // The chosen filter comes back in the ";" form, the same form as the Intel HEX row's
        // remembered value.
        QCOMPARE(choice->filter, "S-record fajlovi (*.srec;*.s19;*.s28;*.s37;*.mot)");
    }

    void saveDialogOffersTheNameAndFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownFilter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("nothing remembered") << ""
                                            << "novi1.bin"
                                            << "kopija"
                                            << "Binarni fajl (*.bin)"
                                            << "kopija.bin";
        QTest::newRow("S-record, name kept as it was")
            << "S-record fajl (*.srec)"
            << "dump.s19"
            << ""
            << "S-record fajl (*.srec *.s19 *.s28 *.s37 *.mot)"
            << "dump.s19";
        QTest::newRow("typed name takes the format's suffix")
            << "Intel HEX fajl (*.hex)"
            << "dump.ihx"
            << "kopija"
            << "Intel HEX fajl (*.hex *.ihx *.ihex)"
            << "kopija.hex";
    }
    void saveDialogOffersTheNameAndFormat() {
        QFETCH(QString, format);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shownFilter);
        QFETCH(QString, saved);
        Folder folder;
        FileDialogOptions options = saveOptions(folder.path());
        options.selectedFilter = format.toStdString();
        options.fileName = name.toStdString();
        bool seen = false;
        whenShown<QFileDialog>([&](QFileDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QCOMPARE(edit->text(), name);
            QCOMPARE(dialog.selectedNameFilter(), shownFilter);
            // An empty typed value leaves the offered name in place.
            if (!typed.isEmpty()) {
                edit->setText(typed);
            }
            seen = true;
            static_cast<QDialog&>(dialog).accept();
        });
        const auto choice = QtFileDialog().showSave(options);
        QVERIFY(seen);
        QVERIFY(choice.has_value());
        // title holds only the file name, while path holds the full path inside the folder.
        QCOMPARE(QString::fromStdString(choice->title), saved);
        QCOMPARE(QString::fromStdString(choice->path), QDir(folder.path()).filePath(saved));
    }
};

int main(int argc, char** argv) {
    // A QApplication must exist before any widget is made. Both test classes are handed to
    // test::runTests.
    QApplication app(argc, argv);
    return test::runTests<QtTextsTest, QtFileDialogTest>(argc, argv);
}

#include "QtDialogsTest.moc"
