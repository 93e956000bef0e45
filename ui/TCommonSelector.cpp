#include "ui/TCommonSelector.h"

#include "core/forms/Utformtranslator.h"

TCommonSelector::TCommonSelector(QSize designSize, QWidget *parent) : QWidget(parent)
{
    // Each frame is translated with a section of its own, not its owner's.
    MarkSelfTranslating(this);
    setFixedSize(designSize);
}

void TCommonSelector::Notify()
{
    if (OnChange)
        OnChange(this);
}
