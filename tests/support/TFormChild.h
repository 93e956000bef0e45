#pragma once
// Finds a form's component by its object name, as the language changer does.

#include <QObject>
#include <QString>

template <typename T> T *Child(const QObject &form, const char *name)
{
    return form.findChild<T *>(QString::fromLatin1(name));
}
