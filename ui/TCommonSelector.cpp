#include "ui/TCommonSelector.h"

#include "core/forms/Utformtranslator.h"

TCommonSelector::TCommonSelector(QSize designSize, QWidget *parent)
    : QWidget(parent), m_designSize(designSize)
{
    // Each frame is translated with a section of its own, not its owner's.
    MarkSelfTranslating(this);
    setFixedSize(designSize);
}

void TCommonSelector::FitTexts()
{
    setFixedSize(m_designSize.expandedTo(minimumSizeHint()));
}

void TCommonSelector::Notify()
{
    if (OnChange)
        OnChange(this);
}
