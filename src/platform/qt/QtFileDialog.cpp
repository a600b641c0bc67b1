// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtFileDialog.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>

namespace korvanel {

namespace {

// Qt reads the patterns of a name filter from the parentheses that end it, separated by
// spaces, and "*.*" would hide names without an extension, which the caller's "all files"
// filter means to show.
QString qtPatterns(const QString& patterns) {
    QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        pattern = pattern.trimmed();
        if (pattern == u"*.*") {
            pattern = QStringLiteral("*");
        }
    }
    list.removeAll(QString());
    return list.join(u' ');
}

// The description without a pattern list of its own, which need not match the real patterns.
QString labelOf(const QString& description) {
    const QString trimmed = description.trimmed();
    const qsizetype open = trimmed.lastIndexOf(u'(');
    if (!trimmed.endsWith(u')') || open < 0) {
        return trimmed;
    }
    return trimmed.left(open).trimmed();
}

// The pairs of a filter string, each as its description and as Qt's name filter.
struct NameFilter {
    QString description;
    QString qt;
};

QList<NameFilter> nameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QList<NameFilter> filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = qtPatterns(parts[i + 1]);
        if (patterns.isEmpty()) {
            continue;
        }
        filters.append({parts[i], labelOf(parts[i]) + QStringLiteral(" (") + patterns + u')'});
    }
    return filters;
}

// The system's MIME database names file types in the system's language, which need not be the
// program's; the extension in the name already tells the format.
class FileTypes final : public QFileIconProvider {
  public:
    QString type(const QFileInfo& info) const override {
        if (info.isFile()) {
            return QGuiApplication::translate("QAbstractFileIconProvider", "File");
        }
        return QFileIconProvider::type(info);
    }
};

std::optional<FileChoice> run(QFileDialog& dialog, const FileDialogOptions& options) {
    dialog.setWindowTitle(QString::fromStdString(options.title));
    const QList<NameFilter> filters = nameFilters(options.firstFilters) +
                                      nameFilters(options.filter) +
                                      nameFilters(options.moreFilters);
    QStringList qtFilters;
    for (const NameFilter& filter : filters) {
        qtFilters.append(filter.qt);
    }
    if (!qtFilters.isEmpty()) {
        dialog.setNameFilters(qtFilters);
    }
    if (!options.folder.empty()) {
        dialog.setDirectory(QString::fromStdString(options.folder));
    }
    // Chosen before the name is given: in a save dialog Qt gives the name the suffix of the
    // filter chosen after it.
    const QString selected = QString::fromStdString(options.selectedFilter);
    for (const NameFilter& filter : filters) {
        if (filter.description == selected) {
            dialog.selectNameFilter(filter.qt);
            break;
        }
    }
    // The format follows the extension, so a name typed under the Intel HEX filter must end in
    // ".hex", not in the first filter's suffix.
    const QString defaultSuffix = QString::fromStdString(options.defaultSuffix);
    if (!defaultSuffix.isEmpty()) {
        dialog.setDefaultSuffix(suffixForNameFilter(dialog.selectedNameFilter(), defaultSuffix));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, defaultSuffix](const QString& nameFilter) {
                             dialog.setDefaultSuffix(
                                 suffixForNameFilter(nameFilter, defaultSuffix));
                         });
    }
    if (!options.fileName.empty()) {
        dialog.selectFile(QString::fromStdString(options.fileName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().constFirst();
    QString chosenFilter;
    for (const NameFilter& filter : filters) {
        if (filter.qt == dialog.selectedNameFilter()) {
            chosenFilter = filter.description;
            break;
        }
    }
    return FileChoice{path.toStdString(), QFileInfo(path).fileName().toStdString(),
                      chosenFilter.toStdString()};
}

std::optional<FileChoice> show(QWidget* parent, QFileDialog::AcceptMode mode,
                               const FileDialogOptions& options) {
    FileTypes types;
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&types);
    dialog.setAcceptMode(mode);
    // A name that does not exist may be typed; opening it then fails and is reported.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     (options.flags & dialog_flags::overwritePrompt) == 0);
    return run(dialog, options);
}

} // namespace

QStringList qtNameFilters(const std::string& filter) {
    QStringList filters;
    for (const NameFilter& nameFilter : nameFilters(filter)) {
        filters.append(nameFilter.qt);
    }
    return filters;
}

QString suffixForNameFilter(const QString& nameFilter, const QString& fallback) {
    const qsizetype open = nameFilter.lastIndexOf(u'(');
    if (open < 0 || !nameFilter.endsWith(u')')) {
        return fallback;
    }
    const QString first = nameFilter.mid(open + 1, nameFilter.size() - open - 2)
                              .section(u' ', 0, 0, QString::SectionSkipEmpty);
    const QString suffix = first.startsWith(QStringLiteral("*.")) ? first.mid(2) : QString();
    const bool plain = !suffix.isEmpty() && !suffix.contains(u'*') && !suffix.contains(u'?') &&
                       !suffix.contains(u'[');
    return plain ? suffix : fallback;
}

// Qt's dialog has no read-only check box and one look only, so the hideReadOnly and explorer
// flags need nothing here.
std::optional<FileChoice> QtFileDialog::showOpen(const FileDialogOptions& options) {
    return show(parent_, QFileDialog::AcceptOpen, options);
}

std::optional<FileChoice> QtFileDialog::showSave(const FileDialogOptions& options) {
    return show(parent_, QFileDialog::AcceptSave, options);
}

} // namespace korvanel
