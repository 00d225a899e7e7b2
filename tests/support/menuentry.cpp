#include "menuentry.h"

#include <QAction>
#include <QRegularExpression>
#include <QWidget>

QString menuName(const QAction *action)
{
    static const QRegularExpression key(QStringLiteral("\\(&[A-Z0-9]\\)"));
    return QString(action->text()).remove(key);
}

QAction *actionNamed(const QWidget &window, const QString &name)
{
    for (QAction *action : window.findChildren<QAction *>())
        if (menuName(action) == name)
            return action;
    return nullptr;
}
