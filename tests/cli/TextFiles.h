// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <string>
#include <vector>

namespace korvanel::test {

// The whole file, or nothing when it cannot be read.
inline QByteArray readText(const std::string& file) {
    QFile in(QString::fromStdString(file));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

inline void writeText(const std::string& file, const QByteArray& text) {
    QFile out(QString::fromStdString(file));
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
}

// Each line of a JSON-lines log as its object.
inline std::vector<QJsonObject> jsonLines(const std::string& log) {
    std::vector<QJsonObject> lines;
    for (const QByteArray& line : readText(log).split('\n')) {
        if (!line.isEmpty()) {
            lines.push_back(QJsonDocument::fromJson(line).object());
        }
    }
    return lines;
}

} // namespace korvanel::test
