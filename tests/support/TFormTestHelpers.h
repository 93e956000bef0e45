#pragma once
// What the form tests share: finding a component by its object name, as the language changer
// does, typing over a field as the operator would, the texts of the recorded messages and of a
// sending window's console.

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;
class TRecordingPresenter;

template <typename T> T *Child(const QObject &form, const char *name)
{
    return form.findChild<T *>(QString::fromLatin1(name));
}

// Selects the field's text and types the new one over it (an empty one deletes it).
void Retype(QLineEdit *edit, const QString &text);
QStringList MessageTexts(const TRecordingPresenter &presenter);
// The texts of a sending window's console lines, top down.
QStringList ConsoleTexts(QWidget &form);
// The pixels the entry shown needs, its icon with it, beyond the width of the box's field; 0 or
// less when the entry is shown whole.
int ComboEntryShortfall(const QComboBox &combo);
