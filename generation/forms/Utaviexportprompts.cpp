/*
 * Shows the AVI export's two questions modally over the owner widget: the frame-rate text prompt
 * and the codec dialog. Each returns false when the operator closes it without confirming.
 */
#include "generation/forms/Utaviexportprompts.h"

#include "core/forms/Uwindowtitle.h"
#include "generation/forms/FR_AviCodec.h"

#include <QInputDialog>

// Built apart from AskFrameRate so that the prompt can be made and checked without being shown;
// its field starts empty.
std::unique_ptr<QInputDialog> TAviExportPrompts::MakeFrameRatePrompt(QWidget *owner)
{
    auto prompt = std::make_unique<QInputDialog>(owner);
    prompt->setObjectName(QStringLiteral("fAviFrameRate"));
    prompt->setInputMode(QInputDialog::TextInput);
    prompt->setWindowTitle(QStringLiteral("frame rate"));
    prompt->setLabelText(QStringLiteral("1 < frame rate < 60"));
    prompt->setTextValue(QString());
    FitWidthToTitle(prompt.get());
    return prompt;
}

bool TAviExportPrompts::AskFrameRate(QString &text)
{
    const std::unique_ptr<QInputDialog> prompt = MakeFrameRatePrompt(m_owner);
    if (prompt->exec() != QDialog::Accepted)
        return false;
    text = prompt->textValue();
    return true;
}

bool TAviExportPrompts::ChooseEncoder(const std::vector<TAviEncoder> &encoders, int &chosen)
{
    return TfAviCodec::Choose(m_owner, encoders, chosen);
}
