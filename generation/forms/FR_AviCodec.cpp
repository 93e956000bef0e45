/*
 * Builds the modal codec dialog: a label, a list with one row per encoder in the given order, and
 * OK and Cancel buttons, all labelled from the numbered messages. Choose runs the dialog and hands
 * back the selected row, which is also the encoder's index in the given vector.
 */
#include "generation/forms/FR_AviCodec.h"

#include "core/Ulngmessages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int MsgCaption = 328;
constexpr int MsgList = 329;
constexpr int MsgUncompressed = 330;
constexpr int MsgCancel = 331;
constexpr int MsgOK = 23;
} // namespace

TfAviCodec::TfAviCodec(QWidget *owner, const std::vector<TAviEncoder> &encoders) : QDialog(owner)
{
    setObjectName(QStringLiteral("fAviCodec"));
    setWindowTitle(LngMessages[MsgCaption]);
    auto *layout = new QVBoxLayout(this);
    lbCodecs = new QLabel(LngMessages[MsgList], this);
    lbCodecs->setObjectName(QStringLiteral("lbCodecs"));
    layout->addWidget(lbCodecs);
    lvCodecs = new QListWidget(this);
    lvCodecs->setObjectName(QStringLiteral("lvCodecs"));
    lbCodecs->setBuddy(lvCodecs);
    for (const TAviEncoder &e : encoders)
        lvCodecs->addItem(e.Name.isEmpty() ? LngMessages[MsgUncompressed]
                                           : QStringLiteral("%1 (%2)").arg(e.Description, e.Name));
    // Selecting the first row lets OK work at once; with no encoders the row stays -1 and OK is
    // disabled.
    lvCodecs->setCurrentRow(0);
    layout->addWidget(lvCodecs);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(LngMessages[MsgOK], this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(LngMessages[MsgCancel], this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvCodecs, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // OK is enabled only while a row is selected; a double-click accepts through the item that was
    // clicked.
    connect(lvCodecs, &QListWidget::currentRowChanged, this,
            [this](int row) { btnOK->setEnabled(row >= 0); });
    btnOK->setEnabled(lvCodecs->currentRow() >= 0);
    resize(440, 360);
}

int TfAviCodec::Chosen() const
{
    return lvCodecs->currentRow();
}

bool TfAviCodec::Choose(QWidget *owner, const std::vector<TAviEncoder> &encoders, int &chosen)
{
    TfAviCodec dialog(owner, encoders);
    // Chosen is checked again because an accepted dialog may still have no row.
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0)
        return false;
    chosen = dialog.Chosen();
    return true;
}
