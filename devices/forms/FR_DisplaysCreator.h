#pragma once
// The new-display wizard: the display's data, its kind and size, the addressing of its boards
// and its brightness, one page each, filled into a new display record step by step.

#include "core/Utpx5display.h"
#include "devices/forms/FR_BaseCreator.h"

#include <optional>

class TfDisplayAdresses;
class TfDisplayBrightness;
class TfDisplayInfo;
class TfDisplaysKindAndSize;

class TfDisplaysCreator : public TfBaseCreator
{
    Q_OBJECT
public:
    enum ePage
    {
        pgMain,
        pgSize,
        pgAdress,
        pgBrightness
    };

    // newDisplay, owned by the caller, is filled as the pages are left and on Confirm.
    TfDisplaysCreator(QWidget *owner, TPX5Display *newDisplay);

    // Runs the wizard on a display with the record's defaults: the new display after Confirm,
    // nothing after Cancel.
    static std::optional<TPX5Display> CreateDisplay(QWidget *owner);

    // Every way the wizard closes ends a presentation of addresses; Confirm takes the brightness.
    void done(int result) override;

protected:
    bool ValidatePage(bool forward) override;
    void SetupPages() override;

private:
    bool LeaveMainPage();
    bool LeaveSizePage();
    bool LeaveAdressPage();
    void StoreBrightness();

    TPX5Display *m_newDisplay;
    bool m_adressesLoaded = false;
    TfDisplayInfo *m_info;
    TfDisplaysKindAndSize *m_kindAndSize;
    TfDisplayAdresses *m_adresses;
    TfDisplayBrightness *m_brightness;
};
