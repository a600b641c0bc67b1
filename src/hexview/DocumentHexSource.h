// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/BufferEditor.h"
#include "hexview/HexSource.h"

#include <functional>

namespace korvanel {

class Form1;

// The hex view's window on the form's buffer document: the selected part gives the chip's
// size, a running operation makes it read-only, and every change of the document is passed on.
class DocumentHexSource final : public HexSource {
  public:
    DocumentHexSource(Form1& form, std::function<void()> changed);
    ~DocumentHexSource() override;
    DocumentHexSource(const DocumentHexSource&) = delete;
    DocumentHexSource& operator=(const DocumentHexSource&) = delete;

    std::span<const std::uint8_t> bytes() const override;
    std::size_t chipSize() const override;
    bool readOnly() const override;
    bool overwrite(std::size_t address, std::uint8_t value) override;
    bool fill(std::size_t address, std::size_t count, std::uint8_t value) override;
    bool write(std::size_t address, std::span<const std::uint8_t> bytes) override;
    bool undo() override;
    bool redo() override;
    bool canUndo() const override;
    bool canRedo() const override;
    bool changed(std::size_t address) const override;
    std::size_t changedCount() const override;

  private:
    Form1& form_;
    // Before the subscription below, so it has taken a new baseline when the view is told.
    BufferEditor editor_;
    int subscription_;
};

} // namespace korvanel
