// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/PortsDialog.h"

#include "app/qt/UiSupport.h"
#include "texts/WindowTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace korvanel {

// Each of the PortSetup::comCount rows gets a label, an editable box and a description below it.
// The stored devices go into the fields before fillChoices runs, because fillChoices keeps
// whatever text each field holds.
PortsDialog::PortsDialog(PortSetup& setup, QWidget* parent) : QDialog(parent), setup_(setup) {
    setWindowTitle(qtText(texts::window().portSetupTitle));
    setObjectName("PortsDialog");

    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(qtText(texts::window().portSetupHint), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* grid = new QGridLayout;
    for (int com = 1; com <= PortSetup::comCount; ++com) {
        auto* name = new QLabel(QStringLiteral("COM%1").arg(com), this);
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("com%1").arg(com));
        // With NoInsert, typing a device name and pressing Enter does not add it to the list of
        // choices.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // Completing against the long descriptions would put them into the device name.
        box->setCompleter(nullptr);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(40);
        name->setBuddy(box);
        auto* description = new QLabel(this);
        description->setObjectName(QStringLiteral("description%1").arg(com));
        description->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont small = description->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        description->setFont(small);

        // The list shows each port with its details; the field keeps only the name to store.
        connect(box, &QComboBox::activated, this, [this, box, com](int index) {
            box->setEditText(box->itemData(index).toString());
            showDescription(com);
        });
        connect(box, &QComboBox::editTextChanged, this, [this, com] { showDescription(com); });

        // Each COM number uses two grid rows: the name and box on one, the description under the
        // box. For example, COM3 takes rows 4 and 5.
        grid->addWidget(name, 2 * (com - 1), 0);
        grid->addWidget(box, 2 * (com - 1), 1);
        grid->addWidget(description, 2 * (com - 1) + 1, 1);
        // The arrays are indexed by the COM number itself, so slot 0 stays null.
        boxes_[com] = box;
        descriptions_[com] = description;
    }
    layout->addLayout(grid);

    summary_ = new QLabel(this);
    summary_->setObjectName("summary");
    layout->addWidget(summary_);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(qtText(texts::window().portSetupCancel), QDialogButtonBox::RejectRole);
    QPushButton* rescan =
        buttons->addButton(qtText(texts::window().portSetupRescan), QDialogButtonBox::ActionRole);
    rescan->setObjectName("rescan");
    connect(buttons, &QDialogButtonBox::accepted, this, &PortsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PortsDialog::reject);
    // Rescan refreshes the setup's list first, then refills every box while keeping what each
    // field already shows.
    connect(rescan, &QPushButton::clicked, this, [this] {
        setup_.rescan();
        fillChoices();
    });
    layout->addWidget(buttons);

    for (int com = 1; com <= PortSetup::comCount; ++com) {
        boxes_[com]->setEditText(qtText(setup_.device(com)));
    }
    fillChoices();
}

void PortsDialog::fillChoices() {
    // The choices are read once and put into every box alike.
    const std::vector<PortChoice> choices = setup_.choices();
    for (int com = 1; com <= PortSetup::comCount; ++com) {
        QComboBox* box = boxes_[com];
        // The text is saved before clear() empties the edit field.
        const QString typed = box->currentText();
        {
            // Blocking the box's signals keeps clear, addItem and setEditText from calling
            // showDescription on half-built state. The single call after the block does the work
            // instead.
            const QSignalBlocker quiet(box);
            box->clear();
            for (const PortChoice& choice : choices) {
                box->addItem(qtText(choice.label), qtText(choice.device));
            }
            // No list entry is left selected, so the field shows exactly the text typed or stored,
            // even when it matches no found port.
            box->setCurrentIndex(-1);
            box->setEditText(typed);
        }
        showDescription(com);
    }
    // The summary counts the ports found, not the choices offered. Zero gives the "none" text;
    // three gives the start text followed by "3".
    const std::size_t count = setup_.found().size();
    summary_->setText(count == 0
                          ? qtText(texts::window().portSetupFoundNone)
                          : qtText(texts::window().portSetupFoundStart) + QString::number(count));
}

void PortsDialog::showDescription(int com) {
    // Surrounding spaces are trimmed before describing. An empty or all-space field shows no
    // description and asks the setup nothing.
    const QString device = boxes_[com]->currentText().trimmed();
    descriptions_[com]->setText(device.isEmpty() ? QString()
                                                 : qtText(setup_.describe(device.toStdString())));
}

void PortsDialog::offer(int com, const std::string& device) {
    // A COM number outside 1 to comCount is ignored. Otherwise focus moves to that row so the user
    // can confirm or change the offer.
    if (com >= 1 && com <= PortSetup::comCount) {
        boxes_[com]->setEditText(qtText(device));
        boxes_[com]->setFocus();
    }
}

void PortsDialog::accept() {
    for (int com = 1; com <= PortSetup::comCount; ++com) {
        // Every row is handed over as shown, untrimmed, including empty ones. Rejecting the dialog
        // hands over nothing.
        setup_.setDevice(com, boxes_[com]->currentText().toStdString());
    }
    QDialog::accept();
}

} // namespace korvanel
