/*
 * Edits the composition's display kind, size, module type and mode. The list shows every display
 * in DM->Displays that has a type, with each row storing its display's index. Download, from the
 * button or a double-click, copies the current display's width, height, type and board into the
 * kind-and-size form. The five mode radio buttons start from DM->Composition.Mode. OK accepts only
 * when the form validates; the caller then reads GetMode and KindAndSize.
 */
#include "ui/FR_CompoSetting.h"

#include "core/Uglobaldefs.h"
#include "core/forms/Uformactions.h"
#include "core/forms/Ulistviewhelpers.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Holds the display's index in DM->Displays, which differs from the row once displays without a
// type are skipped.
constexpr int DisplayRole = Qt::UserRole;
enum eColumn
{
    cName,
    cAddress,
    cPort,
    cKind,
    cSize,
    cModule,
    ColumnCount
};
// In order of the mode values that GetMode returns.
const char *const ModeNames[] = {"rbAutomatic", "rbDaily", "rbWeekly", "rbManual1", "rbManual2"};
} // namespace

TfCompoSetting::TfCompoSetting(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fCompoSetting"));
    resize(760, 560);
    acDownload = MakeAction(this, "acDownload");
    acOk = MakeAction(this, "acOk");
    acCancel = MakeAction(this, "acCancel");
    acHelp = MakeAction(this, "acHelp");
    connect(acDownload, &QAction::triggered, this, &TfCompoSetting::acDownloadExecute);
    connect(acOk, &QAction::triggered, this, &TfCompoSetting::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    connect(acHelp, &QAction::triggered, this, [] { DM->ShowHelp(); });

    auto *outer = new QVBoxLayout(this);
    lvDisplays = new QTreeWidget(this);
    lvDisplays->setObjectName(QStringLiteral("lvDisplays"));
    lvDisplays->setColumnCount(ColumnCount);
    lvDisplays->setRootIsDecorated(false);
    lvDisplays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDisplays->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDisplays->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click makes the row current first, so the download action reads that row.
    connect(lvDisplays, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        lvDisplays->setCurrentItem(item);
        acDownload->trigger();
    });
    outer->addWidget(lvDisplays, 1);
    auto *download = new QHBoxLayout;
    download->addStretch(1);
    download->addWidget(MakeActionButton(this, "btnDownload", acDownload));
    outer->addLayout(download);

    auto *middle = new QHBoxLayout;
    m_kindAndSize = new TfDisplaysKindAndSize(this, false);
    middle->addWidget(m_kindAndSize, 1);
    auto *modes = new QGroupBox(this);
    modes->setObjectName(QStringLiteral("gbMode"));
    auto *modeLayout = new QVBoxLayout(modes);
    for (int mode = 0; mode < CompositionModeCount; ++mode) {
        m_modes[mode] = new QRadioButton(modes);
        m_modes[mode]->setObjectName(QString::fromLatin1(ModeNames[mode]));
        modeLayout->addWidget(m_modes[mode]);
    }
    modeLayout->addStretch(1);
    middle->addWidget(modes);
    outer->addLayout(middle);

    QHBoxLayout *bottom = MakeButtonRow(this, {{"btnOk", acOk}, {"btnCancel", acCancel}}, acOk);
    bottom->insertWidget(0, MakeActionButton(this, "btnHelp", acHelp));
    outer->addLayout(bottom);

    // The form starts with the composition's current size and types.
    const TSizeHelper &size = DM->Composition.Size;
    m_kindAndSize->SetValues(size.Width, size.Height, size.DisplayType, size.BoardType);
    const uint8_t mode = DM->Composition.Mode;
    // A stored mode outside the range falls back to automatic, e.g. 7 checks the automatic button.
    m_modes[mode < CompositionModeCount ? mode : uint8_t(ecmAutomatic)]->setChecked(true);
    TranslateControl(DM->LanguageChanger, this, QStringLiteral("fCompoSetting"));
    FillDisplayList();
}

void TfCompoSetting::FillDisplayList()
{
    lvDisplays->clear();
    for (size_t i = 0; i < DM->Displays.size(); ++i) {
        const TPX5Display &display = DM->Displays[i];
        // Displays without a type get no row, so if display 0 has none, row 0 holds index 1.
        if (display.DisplayType == edtNone)
            continue;
        auto *item = new QTreeWidgetItem(lvDisplays);
        item->setData(cName, DisplayRole, qulonglong(i));
        item->setText(cName, display.Name);
        item->setText(cAddress, display.IP);
        item->setText(cPort, QString::number(display.Port));
        item->setText(cKind, DisplayTypeName(display.DisplayType));
        item->setText(
            cSize, DisplaySizeText(display.Width, display.Height, display.PixelWidth, display.PixelHeight));
        item->setText(cModule, BoardTypeName(display.BoardType));
        const QColor color = DisplayRowFontColor(display);
        // Every column of the row gets the same colour.
        for (int c = 0; c < ColumnCount; ++c)
            item->setForeground(c, color);
    }
    // Makes the first row current, so Download works without a click first.
    if (lvDisplays->topLevelItemCount() > 0)
        lvDisplays->setCurrentItem(lvDisplays->topLevelItem(0));
    AutoSizeListViewColumns(lvDisplays);
}

int TfCompoSetting::GetMode() const
{
    for (int mode = 0; mode < CompositionModeCount; ++mode)
        if (m_modes[mode]->isChecked())
            return mode;
    // No checked button reads as automatic.
    return ecmAutomatic;
}

void TfCompoSetting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The help topic is chosen by the dialog's object name each time it is shown.
    DM->ShowHelpTopic(objectName());
}

void TfCompoSetting::mousePressEvent(QMouseEvent *event)
{
    // Only a click on the dialog's own background, not one a control passed on.
    if (!childAt(event->position().toPoint()))
        reject();
    else
        QDialog::mousePressEvent(event);
}

void TfCompoSetting::acDownloadExecute()
{
    const QTreeWidgetItem *item = lvDisplays->currentItem();
    if (!item)
        return;
    const size_t index = item->data(cName, DisplayRole).toULongLong();
    // An index past the end of DM->Displays is ignored.
    if (index >= DM->Displays.size())
        return;
    const TPX5Display &display = DM->Displays[index];
    m_kindAndSize->SetValues(display.Width, display.Height, display.DisplayType, display.BoardType);
}

void TfCompoSetting::acOkExecute()
{
    // An invalid size leaves the dialog open.
    if (m_kindAndSize->Validate())
        accept();
}
