#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A table of an Access file as mdb-export (Debian's mdbtools) shows it: the independent view the
// import is checked against.
struct ExportedTable {
    struct Cell {
        QString text;
        bool quoted = false; // texts and dates are quoted, numbers are not, NULL is nothing at all
    };
    QStringList columns;
    QList<QList<Cell>> rows;
    QString error; // empty when mdb-export ran

    // Runs mdb-export with dates as yyyy-MM-dd hh:mm:ss.
    static ExportedTable of(const QString &file, const QString &table);
};
