#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One select of several read together, its values bound to its "?" placeholders in order.
struct BoundSelect {
    QString statement;
    QVariantList values;
};

// What one select gave: the selected names and every row, each value as the SQL driver's own read
// gives it (the same types, a null as the column type's null).
struct SelectAnswer {
    QStringList columns;
    QList<QVariantList> rows;
};
