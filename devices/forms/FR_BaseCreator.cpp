/*
 * Provides the wizard frame. A QTabWidget with its tab bar hidden holds the pages, and four
 * actions drive Previous, Next, Confirm and Cancel. StartPages runs the derived SetupPages, opens
 * page 0 and sets the buttons. Each page change asks ValidatePage first, then calls UpdateButtons,
 * which takes from CreatorButtons which of the three moving buttons suit the current index and
 * count.
 */
#include "devices/forms/FR_BaseCreator.h"

#include "core/forms/Uformactions.h"
#include "core/forms/Utformtranslator.h"
#include "core/forms/uDM.h"
#include "devices/Udisplayscreator.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

namespace {
constexpr QSize SmallestSize(800, 600);
} // namespace

TfBaseCreator::TfBaseCreator(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fBaseCreator"));
    setMinimumSize(SmallestSize);
    setSizeGripEnabled(true);
    acCancel = MakeAction(this, "acCancel");
    acFinnish = MakeAction(this, "acFinnish");
    acNext = MakeAction(this, "acNext");
    acPrev = MakeAction(this, "acPrev");
    connect(acCancel, &QAction::triggered, this, &TfBaseCreator::acCancelExecute);
    connect(acFinnish, &QAction::triggered, this, &TfBaseCreator::acFinnishExecute);
    connect(acNext, &QAction::triggered, this, &TfBaseCreator::acNextExecute);
    connect(acPrev, &QAction::triggered, this, &TfBaseCreator::acPrevExecute);

    auto *layout = new QVBoxLayout(this);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->tabBar()->hide();
    pcMain->setDocumentMode(true);
    layout->addWidget(pcMain, 1);
    // Next and Confirm share one place: only one of them is ever shown.
    pBottom = MakeButtonPanel(
        this, "pBottom", {},
        {{"btnPrev", acPrev}, {"btnNext", acNext}, {"btnFinnish", acFinnish}, {"btnCancel", acCancel}});
    layout->addWidget(pBottom);
    // The button pointers are looked up by the names MakeButtonPanel gave them, and UpdateButtons
    // dereferences them, so these names must match the panel's.
    for (auto [button, name] : {std::pair{&btnPrev, "btnPrev"}, std::pair{&btnNext, "btnNext"},
                                std::pair{&btnFinnish, "btnFinnish"}})
        *button = pBottom->findChild<QPushButton *>(QString::fromLatin1(name));
    // Translation runs only when DM exists.
    if (DM)
        TranslateControl(DM->LanguageChanger, this, QStringLiteral("fBaseCreator"));
}

QWidget *TfBaseCreator::AddPage(const char *name)
{
    auto *page = new QWidget(pcMain);
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMain->addTab(page, QString());
    return page;
}

void TfBaseCreator::StartPages()
{
    SetupPages();
    if (pcMain->count() > 0)
        pcMain->setCurrentIndex(0);
    UpdateButtons();
}

int TfBaseCreator::PageIndex() const
{
    return pcMain->currentIndex();
}

int TfBaseCreator::PageCount() const
{
    return pcMain->count();
}

void TfBaseCreator::UpdateButtons()
{
    // CreatorButtons decides from the page index and the page count alone.
    const TCreatorButtons buttons = CreatorButtons(PageIndex(), PageCount());
    // A hidden button's action does not run either, whatever triggers it.
    const std::tuple<QAction *, QPushButton *, bool> states[] = {{acPrev, btnPrev, buttons.Previous},
                                                                 {acNext, btnNext, buttons.Next},
                                                                 {acFinnish, btnFinnish, buttons.Finish}};
    for (const auto &[action, button, shown] : states) {
        action->setEnabled(shown);
        button->setVisible(shown);
    }
    // Enter goes on: to the next page, and on the last one it confirms.
    btnNext->setDefault(buttons.Next);
    btnFinnish->setDefault(buttons.Finish);
}

void TfBaseCreator::acPrevExecute()
{
    // Previous on the first page does nothing, and ValidatePage(false) can still refuse to leave a
    // later page.
    if (PageIndex() <= 0 || !ValidatePage(false))
        return;
    pcMain->setCurrentIndex(PageIndex() - 1);
    UpdateButtons();
}

void TfBaseCreator::acNextExecute()
{
    // Next on the last page does nothing: with 3 pages at index 2, 2 >= 3 - 1 returns.
    if (PageIndex() >= PageCount() - 1 || !ValidatePage(true))
        return;
    pcMain->setCurrentIndex(PageIndex() + 1);
    UpdateButtons();
}

void TfBaseCreator::acFinnishExecute()
{
    // Confirm accepts without calling ValidatePage on the current page.
    accept();
}

void TfBaseCreator::acCancelExecute()
{
    reject();
}
