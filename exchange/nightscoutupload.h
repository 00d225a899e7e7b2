#pragma once

#include "nightscoutexport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// Sends the Nightscout files to a site through its API v1. The API secret is only ever sent as
// its SHA-1 in the api-secret header and kept nowhere. Treatments are POSTed (the site replaces
// one of the same created_at and eventType) and the profile PUT under an id of the pump, so that
// uploading again adds nothing.
namespace NightscoutUpload {
inline constexpr int defaultTimeoutMs = 30 * 1000;

struct Request {
    QByteArray verb;
    QUrl url;
    QByteArray body;
};
// The requests of an upload, in order; none for a site address that is no http(s) URL.
QList<Request> requests(const QUrl &site, const NightscoutExport::Files &files);
// The api-secret header's value: the secret's SHA-1 in lowercase hex.
QByteArray secretHeader(const QString &secret);

// Sends the requests one by one, each waiting at most timeoutMs; stops at the first failure,
// with the reason in Chinese in error.
bool send(const QUrl &site, const QString &secret, const NightscoutExport::Files &files, QString *error,
          int timeoutMs = defaultTimeoutMs);
} // namespace NightscoutUpload
