/*
 * Stacks a label above its line edit in a column without margins, two pixels apart.
 */
#include "core/forms/TLabeledEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TLabeledEdit::TLabeledEdit(QWidget *parent)
    : QWidget(parent), m_label(new QLabel(this)), m_edit(new QLineEdit(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    // The buddy lets the label's mnemonic put the focus in the edit.
    m_label->setBuddy(m_edit);
}
