#include "localsite.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>

LocalSite::LocalSite()
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    });
    m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl LocalSite::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/site/").arg(m_server.serverPort()));
}

void LocalSite::read(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    QMap<QByteArray, QByteArray> headers;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const qsizetype length = headers.value("content-length").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return;
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    const QByteArray body = buffer.mid(headerEnd + 4, length);
    m_buffers.remove(socket);
    ++requests;
    if (silent)
        return;
    socket->write(answer(start.value(0), start.value(1), headers, body));
    socket->disconnectFromHost();
}

QByteArray LocalSite::answer(const QByteArray &verb, const QByteArray &path, const QMap<QByteArray, QByteArray> &headers,
                             const QByteArray &body)
{
    if (headers.value("api-secret") != secretHeader)
        return "HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    if (headers.value("content-type") != "application/json")
        problems << QStringLiteral("content type %1").arg(QString::fromLatin1(headers.value("content-type")));
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (verb == "POST" && path == "/site/api/v1/treatments" && document.isArray()) {
        for (const QJsonValue &value : document.array()) {
            const QJsonObject treatment = value.toObject();
            treatments.insert(treatment.value(QStringLiteral("created_at")).toString() + QLatin1Char('|')
                                  + treatment.value(QStringLiteral("eventType")).toString(),
                              treatment);
        }
    } else if (verb == "PUT" && path == "/site/api/v1/profile" && document.isObject()) {
        profiles.insert(document.object().value(QStringLiteral("_id")).toString(), document.object());
    } else {
        problems << QStringLiteral("unexpected %1 %2").arg(QString::fromLatin1(verb), QString::fromLatin1(path));
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
}
