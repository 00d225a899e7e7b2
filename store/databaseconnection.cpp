/*
 * Turns a DatabaseUrl into a Qt SQL connection and tests whether one can be used.
 * addDatabaseConnection only registers the connection, with driver and options chosen by backend,
 * and leaves opening it to the caller. tryConnection registers through it under a throwaway name,
 * opens, runs a first statement and removes the name again, returning the outcome as text.
 */
#include "databaseconnection.h"

#include "pumpstatements.h"
#include "sessionencryption.h"
#include "storeerrortext.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

QSqlDatabase addDatabaseConnection(const DatabaseUrl &url, const QString &name)
{
    if (url.backend == DatabaseUrl::Backend::Server) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(url.host);
        if (url.port)
            db.setPort(url.port);
        db.setUserName(url.user);
        db.setDatabaseName(url.database);
        db.setConnectOptions(url.connectOptions());
        return db;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(url.path);
    // A second writer (another instance) waits for the lock instead of failing at once.
    db.setConnectOptions(url.readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    return db;
}

ConnectionTry tryConnection(const DatabaseUrl &url)
{
    if (url.backend == DatabaseUrl::Backend::Sqlite) {
        const QFileInfo file(url.path);
        // A missing file is no problem as long as its folder can be written to; this returns
        // before connecting, since a read-only open would fail.
        if (!file.exists())
            return {QFileInfo(file.absolutePath()).isWritable()
                        ? QString()
                        : QStringLiteral("文件夹“%1”不存在或不可写入").arg(file.absolutePath()),
                    {}};
    }
    const QString cause = url.backend == DatabaseUrl::Backend::Server
                              ? QStringLiteral("无法使用数据库服务器（%1）").arg(url.serverDescription())
                              : QStringLiteral("无法使用数据库文件");
    // addDatabase replaces a connection already registered under the same name, so a fresh UUID
    // keeps the trial off the program's own.
    const QString name = QUuid::createUuid().toString();
    ConnectionTry result;
    {
        QSqlDatabase db = addDatabaseConnection(url, name);
        // Replaces the options just set, so the trial cannot create the file even when
        // url.readOnly is false.
        if (url.backend == DatabaseUrl::Backend::Sqlite)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            result.problem = storeErrorText(db.lastError(), cause);
        } else {
            // A file opens even when it holds no database; the first statement tells.
            QSqlQuery probe(db);
            if (!probe.exec(PumpStatements::afterConnect(url.backend)))
                result.problem = storeErrorText(probe.lastError(), cause);
            else if (url.backend == DatabaseUrl::Backend::Server)
                result.encryption = encryptionText(sessionEncryption(db));
        }
        db.close();
    }
    // Must come after the block has destroyed db and probe: Qt warns when a connection is removed
    // while still in use.
    QSqlDatabase::removeDatabase(name);
    return result;
}
