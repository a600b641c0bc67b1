// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/BinaryFile.h"
#include "platform/qt/AppendLine.h"

namespace korvanel {

class QtBinaryFile final : public BinaryFile {
  public:
    QtBinaryFile() = default;

    FileReadResult readAll(const std::string& path, std::size_t maxBytes) override;
    FileWriteResult writeAll(const std::string& path, std::span<const std::uint8_t> bytes) override;
    std::string absolutePath(const std::string& path) const override;
    bool readOnly(const std::string& path) const override;
    std::string appendLine(const std::string& path, std::string_view line) override {
        return appendLineToFile(path, line);
    }

    // Removes the temporary file of a save that has not yet taken its final name, so that a
    // program ended by a signal in the middle of a save leaves no stray file. Safe to call from
    // a signal handler.
    static void discardUnfinishedSave() noexcept;
};

} // namespace korvanel
