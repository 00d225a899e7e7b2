#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>

// Runs one of the peer scripts with node on the peers installed by the test set-up; its output
// as JSON. A script that fails, hangs or prints no JSON fails the calling test.
QJsonDocument runPeer(const QString &script, const QStringList &arguments);
