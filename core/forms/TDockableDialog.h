#pragma once
// A form that serves twice: as a modal dialog with its own border and buttons, or as a page that
// another window docks. Docked, it is never closed by its own keys or buttons, and Enter and Esc
// go on to the window that holds it.

#include <QDialog>

class TDockableDialog : public QDialog
{
    Q_OBJECT
public:
    TDockableDialog(QWidget *owner, bool asDialog);
    bool AsDialog() const { return m_asDialog; }
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_asDialog;
};
