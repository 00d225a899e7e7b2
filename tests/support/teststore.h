#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh working directory for one test, with the shared connection "db" forgotten,
// so the next PumpDatabase::open() starts over on ./db.mdb there, and no settings.
class TestStore
{
public:
    TestStore();
    ~TestStore();

    QString path(const QString &name = QStringLiteral("db.mdb")) const;
    // Runs a statement on a separate connection, bypassing the program's store.
    static bool run(const QString &dbFile, const QString &statement);
    // Creates db.mdb with the seven tables through the program's own store.
    static void createSchema();
    // Count of rows matching a where clause (empty: all rows), read on a separate connection.
    int count(const QString &table, const QString &where = {}) const;
    // All rows of a table (or any row source, such as pragma_table_info('t')) as text, read on a separate connection.
    QList<QStringList> rows(const QString &table, const QString &where = {}) const;

    // Forgets the shared connection; every PumpDatabase must be gone first.
    static void forgetConnection();

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
};
