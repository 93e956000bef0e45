#include "tests/support/TFormTestHelpers.h"

#include "tests/support/TRecordingPresenter.h"

#include <QLineEdit>
#include <QTest>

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
