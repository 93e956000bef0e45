#pragma once
// The questions of the AVI export as the operator sees them: the frame-rate prompt, whose texts
// are fixed, and the codec dialog.

#include "generation/Utexporttoavi.h"

#include <memory>

class QInputDialog;
class QWidget;

class TAviExportPrompts : public IAviExportPrompts
{
public:
    explicit TAviExportPrompts(QWidget *owner) : m_owner(owner) {}
    bool AskFrameRate(QString &text) override;
    bool ChooseEncoder(const std::vector<TAviEncoder> &encoders, int &chosen) override;
    // The frame-rate prompt, not yet shown.
    static std::unique_ptr<QInputDialog> MakeFrameRatePrompt(QWidget *owner);

private:
    QWidget *m_owner;
};
