#pragma once
// The memory card size to estimate with when the display does not tell it.

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;

class TfGetCardSize : public QDialog
{
    Q_OBJECT
public:
    explicit TfGetCardSize(QWidget *owner);
    // The chosen size in MB.
    uint32_t CardSize() const;

private:
    QLabel *lbDesc;
    QComboBox *cbSize;
};
