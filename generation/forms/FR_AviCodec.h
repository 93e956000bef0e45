#pragma once
// The codec dialog of the AVI export: the encoders to choose from, uncompressed frames first.
// Its texts are numbered messages, so it follows the loaded language.

#include "platform/TAviWriter.h"

#include <QDialog>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class TfAviCodec : public QDialog
{
    Q_OBJECT
public:
    TfAviCodec(QWidget *owner, const std::vector<TAviEncoder> &encoders);
    // The index of the chosen encoder in the list given.
    int Chosen() const;
    // Shows the dialog modally; false when it was cancelled, else chosen is the index.
    static bool Choose(QWidget *owner, const std::vector<TAviEncoder> &encoders, int &chosen);

private:
    QLabel *lbCodecs;
    QListWidget *lvCodecs;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
