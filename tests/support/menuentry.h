#pragma once

#include <QString>

class QAction;
class QWidget;

// A menu entry's name as the guide writes it: "回收站..." for "回收站(&B)...".
QString menuName(const QAction *action);
// The window's action of that name, or nullptr.
QAction *actionNamed(const QWidget &window, const QString &name);
