#include "nightscoutupload.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace NightscoutUpload {

static QUrl endpoint(QUrl site, const QString &path)
{
    QString base = site.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    site.setPath(base + path);
    return site;
}

QList<Request> requests(const QUrl &site, const NightscoutExport::Files &files)
{
    if (!site.isValid() || site.host().isEmpty()
        || (site.scheme() != QStringLiteral("http") && site.scheme() != QStringLiteral("https")))
        return {};
    return {{"POST", endpoint(site, QStringLiteral("/api/v1/treatments")), QJsonDocument(files.treatments).toJson(QJsonDocument::Compact)},
            {"PUT", endpoint(site, QStringLiteral("/api/v1/profile")),
             QJsonDocument(files.profile.first().toObject()).toJson(QJsonDocument::Compact)}};
}

QByteArray secretHeader(const QString &secret)
{
    return QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha1).toHex();
}

bool send(const QUrl &site, const QString &secret, const NightscoutExport::Files &files, QString *error, int timeoutMs)
{
    const QList<Request> all = requests(site, files);
    if (all.isEmpty()) {
        *error = QStringLiteral("网址“%1”不是 http:// 或 https:// 开头的网址").arg(site.toString());
        return false;
    }
    QNetworkAccessManager network;
    for (const Request &request : all) {
        QNetworkRequest header(request.url);
        header.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        header.setRawHeader("api-secret", secretHeader(secret));
        header.setTransferTimeout(timeoutMs);
        QNetworkReply *reply = network.sendCustomRequest(header, request.verb, request.body);
        QEventLoop wait;
        QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
        // The reply's own transfer timeout covers a silent site; this bounds everything else.
        QTimer::singleShot(timeoutMs + 1000, &wait, [reply] { reply->abort(); });
        if (!reply->isFinished())
            wait.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool done = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
        if (!done) {
            *error = status == 401 ? QStringLiteral("站点拒绝了 API 密钥（401），未上传")
                     : status > 0  ? QStringLiteral("站点回答 %1：%2").arg(status).arg(QString::fromUtf8(reply->readAll().left(200)))
                                   : QStringLiteral("无法连接站点：%1").arg(reply->errorString());
            reply->deleteLater();
            return false;
        }
        reply->deleteLater();
    }
    return true;
}

} // namespace NightscoutUpload
