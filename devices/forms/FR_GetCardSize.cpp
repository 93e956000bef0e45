/*
 * A dialog that asks for a memory card size from a fixed list. Each item stores its size in MB as
 * item data, and CardSize returns the data of the current item.
 */
#include "devices/forms/FR_GetCardSize.h"

#include "core/forms/Utformtranslator.h"
#include "core/forms/Uwindowtitle.h"
#include "core/forms/uDM.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfGetCardSize::TfGetCardSize(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fGetCardSize"));
    auto *layout = new QVBoxLayout(this);
    lbDesc = new QLabel(this);
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    lbDesc->setWordWrap(true);
    layout->addWidget(lbDesc);
    cbSize = new QComboBox(this);
    cbSize->setObjectName(QStringLiteral("cbSize"));
    // Sizes below 1024 are shown in Mb and the others in Gb. 2048 shows as "2 Gb" and still stores
    // 2048.
    for (const uint32_t size : {512u, 1024u, 2048u, 4096u, 8192u})
        cbSize->addItem(
            size < 1024 ? QStringLiteral("%1 Mb").arg(size) : QStringLiteral("%1 Gb").arg(size / 1024), size);
    // The first size is preselected, so CardSize returns 512 when nothing is touched.
    cbSize->setCurrentIndex(0);
    layout->addWidget(cbSize);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(380, 150);
    TranslateControl(DM->LanguageChanger, this, QStringLiteral("fGetCardSize"));
    // Runs after translation, so the width fits the translated title.
    FitWidthToTitle(this);
}

uint32_t TfGetCardSize::CardSize() const
{
    return cbSize->currentData().toUInt();
}
