#pragma once

#include <QString>

// The port of the last successful download, kept between runs; empty before the first one.
QString lastDownloadPort();
void rememberDownloadPort(const QString &port);
