/*
 * Runs the new-display wizard. Each of its four pages docks a form of its own without that form's
 * button row, and the caller's display record is filled in as pages are left. ValidatePage sends
 * the base wizard's page change to the check for the page being left, and a failed check keeps
 * that page. The addressing is rebuilt only on the first pass or after the geometry changed, so
 * addresses typed earlier survive going back. done takes the brightness on Confirm and hides the
 * addresses on any other close.
 */
#include "devices/forms/FR_DisplaysCreator.h"

#include "devices/Udisplayscreator.h"
#include "devices/forms/FR_DisplayAdresses.h"
#include "devices/forms/FR_DisplayBrightness.h"
#include "devices/forms/FR_DisplayInfo.h"
#include "devices/forms/FR_DisplaysKindAndSize.h"

#include <QLayout>

namespace {
// Makes the form with asDialog false, so it shows no buttons, and places it in the page's layout
// with the page as parent.
template <typename T> T *Dock(QWidget *page)
{
    auto *form = new T(page, false);
    page->layout()->addWidget(form);
    form->show();
    return form;
}
} // namespace

TfDisplaysCreator::TfDisplaysCreator(QWidget *owner, TPX5Display *newDisplay)
    : TfBaseCreator(owner), m_newDisplay(newDisplay)
{
    setObjectName(QStringLiteral("fDisplaysCreator"));
    m_info = Dock<TfDisplayInfo>(AddPage("tbMain"));
    m_kindAndSize = Dock<TfDisplaysKindAndSize>(AddPage("tbSize"));
    m_adresses = Dock<TfDisplayAdresses>(AddPage("tbAdress"));
    m_brightness = Dock<TfDisplayBrightness>(AddPage("tbBrightness"));
    // The wizard opens over its owner's whole window.
    if (owner)
        setGeometry(owner->window()->geometry());
    StartPages();
}

std::optional<TPX5Display> TfDisplaysCreator::CreateDisplay(QWidget *owner)
{
    TPX5Display display;
    // The wizard writes into display through the pointer, so returning it after Confirm gives the
    // filled record.
    TfDisplaysCreator wizard(owner, &display);
    if (wizard.exec() != QDialog::Accepted)
        return std::nullopt;
    return display;
}

void TfDisplaysCreator::SetupPages() {}

bool TfDisplaysCreator::ValidatePage(bool forward)
{
    switch (PageIndex()) {
    case pgMain:
        return LeaveMainPage();
    case pgSize:
        if (forward)
            return LeaveSizePage();
        m_adresses->update();
        return true;
    case pgAdress:
        if (forward)
            return LeaveAdressPage();
        m_adresses->HideAddresses();
        return true;
    case pgBrightness:
        // Levels set here survive a way back and forth.
        StoreBrightness();
        return true;
    default:
        return true;
    }
}

bool TfDisplaysCreator::LeaveMainPage()
{
    if (!m_info->ValidateAddress())
        return false;
    // A connection check still running ends here; its result belongs to the page left.
    m_info->StopCheck();
    m_newDisplay->Name = m_info->DisplayName();
    m_newDisplay->IP = m_info->Address();
    m_newDisplay->Port = m_info->Port();
    return true;
}

bool TfDisplaysCreator::LeaveSizePage()
{
    if (!m_kindAndSize->Validate())
        return false;
    const int width = m_kindAndSize->GetWidth();
    const int height = m_kindAndSize->GetHeight();
    const auto kind = uint8_t(m_kindAndSize->GetKind());
    const auto boardType = uint8_t(m_kindAndSize->GetBoardType());
    // The addressing is built on the first forward pass and whenever width, height, kind or board
    // type differ from the record's; for example, changing the width from 4 to 5 discards the grid
    // typed before.
    if (!m_adressesLoaded || !m_newDisplay->HasGeometry(width, height, kind, boardType)) {
        if (!m_newDisplay->SetGeometry(width, height, kind, boardType))
            return false;
        m_adresses->LoadDisplay(*m_newDisplay);
        m_adressesLoaded = true;
        return true;
    }
    // The addresses typed before stay; the addressing page shows them on the display as it is
    // named now.
    const TPX5Display &shown = m_adresses->Display();
    if (shown.IP != m_newDisplay->IP || shown.Port != m_newDisplay->Port) {
        m_adresses->StoreGrid();
        TPX5Display moved = m_adresses->Display();
        moved.Name = m_newDisplay->Name;
        moved.IP = m_newDisplay->IP;
        moved.Port = m_newDisplay->Port;
        m_adresses->LoadDisplay(moved);
    }
    return true;
}

bool TfDisplaysCreator::LeaveAdressPage()
{
    if (!m_adresses->Validate())
        return false;
    m_adresses->StoreGrid();
    m_adresses->HideAddresses();
    // Only the boards come from the addressing page; the name, address and port stay those of the
    // main page.
    m_newDisplay->Boards = m_adresses->Display().Boards;
    // The brightness page gets a full copy of the record, so it works on the boards just
    // addressed.
    m_brightness->Display = *m_newDisplay;
    m_brightness->LoadFromDisplay();
    return true;
}

void TfDisplaysCreator::StoreBrightness()
{
    m_brightness->StoreToDisplay();
    TakeBrightness(*m_newDisplay, m_brightness->Display);
}

void TfDisplaysCreator::done(int result)
{
    if (result == QDialog::Accepted)
        StoreBrightness();
    else
        m_adresses->HideAddresses();
    TfBaseCreator::done(result);
}
