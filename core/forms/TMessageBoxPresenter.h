#pragma once
// Shows the program's messages in modal message boxes over the active window.

#include "core/Umsgroutines.h"

class TMessageBoxPresenter : public IMessagePresenter
{
public:
    void Show(eMessageKind kind, const QString &caption, const QString &text) override;
};
