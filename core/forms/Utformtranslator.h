#pragma once
// Translation of a form: the texts of the form's section of the loaded language are set on the
// form and on its components by their object names. A docked sub-form or an embedded frame marks
// itself with MarkSelfTranslating and is translated by its own call, so the walk stops there.

#include <QString>

class QObject;
class QWidget;
class TLanguageChanger;

void TranslateControl(const TLanguageChanger &changer, QObject *root, const QString &section);
void MarkSelfTranslating(QWidget *widget);

// "Caption|*.ext;*.ext2|Caption 2|*.x" becomes Qt's "Caption (*.ext *.ext2);;Caption 2 (*.x)".
QString ConvertFileFilter(const QString &filter);
