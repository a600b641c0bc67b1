// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtSettingsStore.h"

#include "settings/SettingKeys.h"

namespace korvanel {

namespace {

// Converts the shared application name from UTF-8 with its explicit length, so the text needs no
// terminating null; the default constructor uses it as both organisation and application name.
QString qtApplication() {
    return QString::fromUtf8(settings::application.data(),
                             static_cast<qsizetype>(settings::application.size()));
}

// QSettings treats '/' as a group separator, so the section becomes a group: section "Port" with
// key "Name" gives "Port/Name".
QString settingsKey(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + u'/' + QString::fromStdString(key);
}

} // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, qtApplication(), qtApplication()) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : settings_(iniPath, QSettings::IniFormat) {}

std::string QtSettingsStore::get([[maybe_unused]] const std::string& application,
                                 const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
    // An absent key gives an invalid QVariant and so the fallback; a key saved with empty text
    // returns that empty text.
    const QVariant value = settings_.value(settingsKey(section, key));
    return value.isValid() ? value.toString().toStdString() : fallback;
}

bool QtSettingsStore::save([[maybe_unused]] const std::string& application,
                           const std::string& section, const std::string& key,
                           const std::string& text) {
    settings_.setValue(settingsKey(section, key), QString::fromStdString(text));
    // QSettings reports a failure only once it has tried to write the file.
    settings_.sync();
    // The status is read after sync, so a file that could not be written reports false here.
    return settings_.status() == QSettings::NoError;
}

// Writes pending changes out and reads in changes made to the store elsewhere.
void QtSettingsStore::sync() {
    settings_.sync();
}

} // namespace korvanel
