#include "tests/support/TFormTestHelpers.h"

#include "tests/support/TRecordingPresenter.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

void Retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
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
    for (int r = 0; r < console->topLevelItemCount(); ++r)
        texts << console->topLevelItem(r)->text(1);
    return texts;
}
