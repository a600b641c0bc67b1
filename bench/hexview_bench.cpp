// SPDX-License-Identifier: GPL-3.0-or-later
// The hex view on a full 16 MiB buffer: opening it, jumping around it with a repaint each time,
// and following an edit (which recomputes the checksums and counts the changed bytes). Run
// offscreen: QT_QPA_PLATFORM=offscreen build/bench/hexview_bench
#include "buffer/BufferDocument.h"
#include "buffer/BufferEditor.h"
#include "hexview/HexModel.h"
#include "hexview/HexSource.h"
#include "hexview/HexWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace korvanel;

namespace {

// A loaded 16 MiB buffer under the real edit history and changed-byte marks.
class BigBuffer final : public HexSource {
  public:
    // The document is declared before the editor because the editor is built on a reference to it,
    // and members are constructed in declaration order.
    BufferDocument document;
    BufferEditor editor{document};
    std::span<const std::uint8_t> bytes() const override { return document.bytes(); }
    std::size_t chipSize() const override { return 32768; }
    bool readOnly() const override { return false; }
    // A single-byte overwrite goes through the editor as a one-byte fill, so it lands in the same
    // edit history and changed-byte marks as a fill.
    bool overwrite(std::size_t address, std::uint8_t value) override {
        return editor.fill(address, 1, value);
    }
    bool fill(std::size_t address, std::size_t count, std::uint8_t value) override {
        return editor.fill(address, count, value);
    }
    bool write(std::size_t address, std::span<const std::uint8_t> bytes) override {
        return editor.write(address, bytes);
    }
    bool undo() override { return editor.undo(); }
    bool redo() override { return editor.redo(); }
    bool canUndo() const override { return editor.canUndo(); }
    bool canRedo() const override { return editor.canRedo(); }
    bool changed(std::size_t address) const override { return editor.changed(address); }
    std::size_t changedCount() const override { return editor.changedCount(); }
};

// Times a single run of the work, with no repeats and no best-of.
double milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BigBuffer buffer;
    std::vector<std::uint8_t> bytes(16 * 1024 * 1024);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 13);
    }
    // The vector is moved in, so `bytes` must not be used after this line.
    buffer.document.takeFromChip(std::move(bytes));
    HexWindow* window = nullptr;
    const double open = milliseconds([&] {
        window = new HexWindow(buffer);
        window->show();
        // Calling grab renders the window into a pixmap, which forces the first paint to happen
        // inside the timed span.
        window->grab();
    });
    std::printf("open and first paint     %8.1f ms\n", open);

    constexpr int jumps = 200;
    QScrollBar* bar = window->table().verticalScrollBar();
    const double jumping = milliseconds([&] {
        for (int i = 0; i < jumps; ++i) {
            // The product is taken in long long so that maximum × i, with i up to 199, cannot
            // overflow int. The positions run from 0 to 199/200 of the maximum, so the last row
            // itself is never reached.
            bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * i / jumps));
            window->table().viewport()->grab();
        }
    });
    std::printf("jump and repaint         %8.2f ms each (%d jumps)\n", jumping / jumps, jumps);

    const double edit = milliseconds([&] {
        // Address 12345678 lies inside the 16,777,216-byte buffer, well past the 32768 that
        // chipSize reports.
        buffer.overwrite(12345678, 0x42);
        window->sourceChanged();
        window->table().viewport()->grab();
    });
    std::printf("edit, checksums, repaint %8.1f ms\n", edit);
    // The window is deleted here, while the buffer it was built on is still alive.
    delete window;
}
