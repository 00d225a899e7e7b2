#pragma once

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A small Nightscout site of the test's own on 127.0.0.1 (a free port): one HTTP request per
// connection, the api-secret header checked, treatments kept by created_at and eventType and
// profiles by _id, as the site's API v1 replaces them.
class LocalSite : public QObject
{
public:
    QByteArray secretHeader;
    bool silent = false; // accept and never answer
    QMap<QString, QJsonObject> treatments;
    QMap<QString, QJsonObject> profiles;
    int requests = 0;
    QStringList problems;

    LocalSite();
    QUrl url() const;

private:
    void read(QTcpSocket *socket);
    QByteArray answer(const QByteArray &verb, const QByteArray &path, const QMap<QByteArray, QByteArray> &headers,
                      const QByteArray &body);

    QTcpServer m_server;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};
