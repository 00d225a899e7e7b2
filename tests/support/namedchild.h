#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The child widget a form names; a form without it stops the test at once.
template<typename T>
T *namedChild(const QObject *parent, const char *name)
{
    T *child = parent->findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no child named %s", name);
    return child;
}
