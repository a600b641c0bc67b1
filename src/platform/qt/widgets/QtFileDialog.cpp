// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/widgets/QtFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QIdentityProxyModel>

#include <array>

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

// "300 bytes" or "12 Dec" would come from the system's locale, and a file's type from the MIME
// database, each in the system's language, which need not be the program's; a file's extension
// already tells its format.
class FileDetails final : public QIdentityProxyModel {
  public:
    enum Column { Size = 1, Type = 2, Modified = 3 };

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case Size:
            return files->isDir(file) ? QString() : sizeText(files->size(file));
        case Type:
            return files->isDir(file)
                       ? QIdentityProxyModel::data(index, role)
                       : QGuiApplication::translate("QAbstractFileIconProvider", "File");
        case Modified:
            return files->lastModified(file).toString(QStringLiteral("dd.MM.yy. HH:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

  private:
    static QString sizeText(qint64 bytes) {
        if (bytes < 1024) {
            return QString::number(bytes) + QStringLiteral(" B");
        }
        const std::array<const char*, 4> units{"KB", "MB", "GB", "TB"};
        double value = static_cast<double>(bytes) / 1024;
        std::size_t unit = 0;
        while (value >= 1024 && unit + 1 < units.size()) {
            value /= 1024;
            ++unit;
        }
        return QString::number(value, 'f', 1).replace(u'.', u',') + u' ' +
               QLatin1String(units[unit]);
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
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog takes ownership.
    dialog.setProxyModel(new FileDetails);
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
