#pragma once
// Shows the desktop's file dialogs, modal over the active window.

#include "core/Ufiledialogs.h"

class TFileDialogPresenter : public IFileDialogPresenter
{
public:
    QString ChooseFile(const TFileDialogRequest &request) override;
};
