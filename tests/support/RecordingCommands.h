// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormCommands.h"

#include <QStringList>

#include <string_view>
#include <vector>

namespace korvanel::test {

// Every command the window gives, with its arguments, in a form that reads well in a failure
// message; the port setup's outcome is kept apart.
class RecordingCommands final : public FormCommands {
  public:
    // Each menu handler records only its name, so a test compares calls with the expected sequence
    // of commands.
    void mnuLoad_Click() override { calls << "mnuLoad_Click"; }
    void mnuSave_Click() override { calls << "mnuSave_Click"; }
    void mnuClear_Click() override { calls << "mnuClear_Click"; }
    void mnuExit_Click() override { calls << "mnuExit_Click"; }
    void mnuProgram_Click() override { calls << "mnuProgram_Click"; }
    void mnuVerify_Click() override { calls << "mnuVerify_Click"; }
    void mnuBlank_Click() override { calls << "mnuBlank_Click"; }
    void mnuRead_Click() override { calls << "mnuRead_Click"; }
    void mnuAutor_Click() override { calls << "mnuAutor_Click"; }
    void mnuStop_Click() override { calls << "mnuStop_Click"; }
    void mnuCompare_Click() override { calls << "mnuCompare_Click"; }
    void mnuJsonLog_Click() override { calls << "mnuJsonLog_Click"; }
    // The argument goes into the entry's text, for example "selcom_Click(2)".
    void selcom_Click(int index) override {
        calls << QStringLiteral("selcom_Click(%1)").arg(index);
    }
    // The key is converted with its explicit length, so a string_view without a terminating NUL is
    // read correctly. Index 3 with key "x" records "Toolbar1_ButtonClick(3,x)".
    void Toolbar1_ButtonClick(int index, std::string_view key) override {
        calls << QStringLiteral("Toolbar1_ButtonClick(%1,%2)")
                     .arg(index)
                     .arg(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    }
    void DEVICE_Click(int index, int position) override {
        calls << QStringLiteral("DEVICE_Click(%1,%2)").arg(index).arg(position);
    }
    // Records "s93x_Click(true)" or "s93x_Click(false)".
    void s93x_Click(bool checked) override {
        calls << QStringLiteral("s93x_Click(%1)").arg(checked ? "true" : "false");
    }
    // Port changes go to their own lists, not to calls. changes[i] and savedEach[i] come from the
    // same call.
    void portsChanged(const std::vector<int>& coms, bool saved) override {
        changes.push_back(coms);
        savedEach.push_back(saved);
    }

    QStringList calls;
    std::vector<std::vector<int>> changes;
    std::vector<bool> savedEach;
};

} // namespace korvanel::test
