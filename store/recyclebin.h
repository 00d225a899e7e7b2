#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

class PumpDatabase;

// Every removal of a pump's rows keeps a copy here first, in the removal's own transaction, so that
// a delete or an overwrite can be taken back. Each entry holds the removed rows of each table as
// column name → value, with the values' types.
namespace RecycleBin {

enum class Removal { Delete, Overwrite };
QString text(Removal removal); // 删除, 覆盖

// Copies the pump's rows of the given tables into one entry, with this workstation, its user and
// the pump's user name. Runs inside the caller's transaction, before the rows are deleted. Keeps
// nothing when there are no rows. putBack: per record table, the rows the removal stores again
// (an overwrite's download); a stored record among them is not removed, so it is not kept.
bool keep(PumpDatabase &db, const QString &bodyCode, const QStringList &tables, Removal removal,
          const QHash<QString, QList<QVariantList>> &putBack = {});

struct Entry {
    qint64 number = 0;
    QString time;
    QString workstation;
    QString systemUser;
    QString removal;
    QString bodyCode;
    QString userName;
    QList<QPair<QString, int>> rowCounts; // table and rows kept, in the seven tables' order
    QString storedRowCounts;               // as stored, to tell this entry from a later one
};
// Newest first.
bool list(PumpDatabase &db, QList<Entry> *entries);
// "仪器参数 1，报警记录 3": the tables with kept rows.
QString rowCountsText(const Entry &entry);

// The user name the pump is registered to now; empty when it is not stored.
bool storedUserName(PumpDatabase &db, const QString &bodyCode, QString *userName);
// The pump is now registered to someone else than the entry's user: restoring would put one
// patient's records under another's name.
bool belongsToAnother(const Entry &entry, const QString &storedUserName);
// The name as the user reads it: an entry of a pump without registration has none.
QString shownUserName(const QString &userName);

// Puts the entry's rows back and takes it out of the bin, with a line in the operation log, in
// one transaction. A table that holds none of the pump's rows gets them back as they were; when
// the pump has been stored again since, its settings stay and each kept record comes back unless
// stored already. When the pump is now registered to another user, that user must be the one the
// caller confirmed (confirmedUser): otherwise nothing changes. The log line then names both.
bool restore(PumpDatabase &db, const Entry &entry, const QString &confirmedUser = {});
// Restore and purge act only on the entry as listed: one that is gone, or whose number a file of
// an earlier version has given to a newer entry since, is refused and nothing changes.
// Removes the entry for good, with a line in the operation log.
bool purge(PumpDatabase &db, const Entry &entry);

} // namespace RecycleBin
