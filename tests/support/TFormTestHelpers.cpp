/*
 * Fills in the shared form-test helpers. Retype types over a line edit with simulated key clicks.
 * MessageTexts and ConsoleTexts gather plain texts from a recording presenter's messages and from
 * a form's console tree. ComboEntryShortfall asks the widget's own style where the combo box's
 * text field lies and compares that with the width the current entry needs.
 */
#include "tests/support/TFormTestHelpers.h"

#include "tests/support/TRecordingPresenter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTreeWidget>

void Retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    // Typing an empty string sends no keys, so the selected text is removed with Delete instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

QStringList MessageTexts(const TRecordingPresenter &presenter)
{
    QStringList texts;
    for (const TRecordedMessage &m : presenter.Messages())
        texts << m.Text;
    return texts;
}

QStringList ConsoleTexts(QWidget &form)
{
    QStringList texts;
    auto *console = Child<QTreeWidget>(form, "lvConsole");
    // Only top-level items are read, each from column 1.
    for (int r = 0; r < console->topLevelItemCount(); ++r)
        texts << console->topLevelItem(r)->text(1);
    return texts;
}

int ComboEntryShortfall(const QComboBox &combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.rect = combo.rect();
    // The field is measured as for a non-editable box, whatever the combo box itself is.
    option.editable = false;
    option.subControls = QStyle::SC_All;
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    int needed = combo.fontMetrics().horizontalAdvance(combo.currentText());
    // Adds the icon width and 4 pixels of spacing; e.g. text of 80 px, a 16 px icon and a 90 px
    // field give 80 + 16 + 4 - 90 = 10 pixels short.
    if (combo.currentIndex() >= 0 && !combo.itemIcon(combo.currentIndex()).isNull())
        needed += combo.iconSize().width() + 4;
    return needed - field.width();
}
