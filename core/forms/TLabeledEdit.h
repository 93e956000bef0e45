#pragma once
// A line edit with its own label above it; the language files set the label's text and hint.

#include <QWidget>

class QLabel;
class QLineEdit;

class TLabeledEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TLabeledEdit(QWidget *parent = nullptr);
    QLabel *EditLabel() const { return m_label; }
    QLineEdit *Edit() const { return m_edit; }

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};
