#pragma once
// File dialogs go through a chooser, as message boxes go through their presenter, so the program
// shows the desktop's dialogs and tests answer them. The dialogs never ask about overwriting: the
// caller settles the name the file will really have and asks then.

#include <QString>
#include <memory>

struct TFileDialogRequest
{
    bool Save = false; // a save dialog; otherwise an open dialog for an existing file
    QString Title;
    QString Folder;        // where the dialog starts
    QString Filter;        // "caption|patterns|caption|patterns", as the language files write it
    QString DefaultSuffix; // without the dot
};

class IFileDialogPresenter
{
public:
    virtual ~IFileDialogPresenter() = default;
    // The path chosen, or an empty text when the dialog was cancelled.
    virtual QString ChooseFile(const TFileDialogRequest &request) = 0;
};

// Installs the chooser of the file dialogs; returns the previous one. Without one every dialog
// counts as cancelled.
std::shared_ptr<IFileDialogPresenter> SetFileDialogPresenter(std::shared_ptr<IFileDialogPresenter> presenter);

QString ChooseFile(const TFileDialogRequest &request);

// True when nothing of that name exists or the operator agrees to replace it.
bool MayWriteFile(const QString &fileName);
