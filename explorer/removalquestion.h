#pragma once

#include <QString>

class QWidget;

// Asks before patient data is removed, with 是(&Y) and 否(&N), 否 the default. No bare letter
// answers it: a key typed on from the window behind must not remove anything; Alt+Y or the
// button itself does.
bool confirmRemoval(QWidget *parent, const QString &title, const QString &text);
