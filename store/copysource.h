#pragma once

#include "copiedvalue.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A workstation's database file as the copy to the server reads it: opened read-only on a
// connection of its own, its columns checked against the program's own before anything is read,
// and every value checked as it is read, so that nothing a file's writer put there unasked
// reaches the server.
namespace StoreCopy {

using Row = QVariantList;

struct CopiedColumn {
    QString name;
    CopiedValue::Kind kind;
};

// A table as it is copied: the columns read and inserted by name; for a log table those that
// tell two rows apart (the byte count stands for the bytes), and those a file may have that are
// not copied (the key the store numbers itself, the columns the server fills).
struct CopiedTable {
    QString name;
    QList<CopiedColumn> columns;
    QStringList keyColumns;
    QStringList notCopied;
    bool onePerPump = false; // a pump has one row here
    QStringList columnNames() const;
};

const QList<CopiedTable> &pumpTables();
const QList<CopiedTable> &logTables();

class CopySource
{
public:
    enum class Read { Done, Refused, Failed };

    explicit CopySource(const QString &path);
    ~CopySource();
    CopySource(const CopySource &) = delete;
    CopySource &operator=(const CopySource &) = delete;

    // Opens the file and checks the columns of every table it has and the type of every body
    // code; a file that fails is not read further and error says which table and column.
    bool open(QString *error);

    // The body codes of a table in the order they first appear; none when the file lacks the
    // table (an older program's file).
    bool codes(const QString &table, QStringList *codes, QString *error);

    // One body code's rows of a table in storing order, every value checked. Refused: a value
    // the program would never have written, or a pump with two rows where it has one; message
    // names the table, the column and the pump. Failed: the file could not be read.
    Read rows(const CopiedTable &table, const QString &bodyCode, QList<Row> *rows, QString *message);

private:
    bool checkColumns(const CopiedTable &table, QString *error);
    bool checkBodyCodes(const QString &table, QString *error);
    Read failed(const class QSqlQuery &query, QString *message);

    QString m_name;
    QSqlDatabase m_db;
    QStringList m_tables;
};

} // namespace StoreCopy
