#include "teststore.h"

#include "pumpdatabase.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QtTest>

TestStore::TestStore()
{
    // Settings go to a test folder, never the user's, and each test starts without any.
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    forgetConnection();
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

TestStore::~TestStore()
{
    forgetConnection();
    QDir::setCurrent(m_oldCwd);
}

QString TestStore::path(const QString &name) const
{
    return m_dir.filePath(name);
}

void TestStore::forgetConnection()
{
    if (QSqlDatabase::contains(PumpDatabase::connectionName)) {
        QSqlDatabase::database(PumpDatabase::connectionName, false).close();
        QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
    }
}

template<typename F>
static auto withConnection(const QString &dbFile, F &&work)
{
    const QString name = QUuid::createUuid().toString();
    struct Remover {
        QString name;
        ~Remover() { QSqlDatabase::removeDatabase(name); }
    } remover{name};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dbFile);
    db.open();
    return work(db);
}

bool TestStore::run(const QString &dbFile, const QString &statement)
{
    return withConnection(dbFile, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        const bool ok = query.exec(statement);
        if (!ok)
            qWarning() << statement << query.lastError().text();
        return ok;
    });
}

QList<QStringList> TestStore::rows(const QString &table, const QString &where) const
{
    return withConnection(path(), [&](QSqlDatabase &db) {
        QList<QStringList> result;
        QSqlQuery query(db);
        const QString statement = QStringLiteral("select * from %1%2")
                                      .arg(table, where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
        if (!query.exec(statement)) {
            qWarning() << statement << query.lastError().text();
            return result;
        }
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
            result << row;
        }
        return result;
    });
}

void TestStore::createSchema()
{
    PumpDatabase db;
    db.open();
    QVERIFY2(db.unusableReason().isEmpty(), qPrintable(db.unusableReason()));
}

int TestStore::count(const QString &table, const QString &where) const
{
    return int(rows(table, where).size());
}
