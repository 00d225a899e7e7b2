#pragma once

#include "downloadlog.h"

#include <QList>
#include <QStringList>

// The download log as the program stores it, read through the store itself.
QList<DownloadLog::Entry> downloadLogRows();
// Every row's stored bytes, newest first.
QList<QByteArray> downloadLogBytes();

// The rows of the seven pump tables, table by table, with the download time blanked: the one cell
// that differs between two saves of the same bytes.
QList<QList<QStringList>> pumpTableRows(const class TestStore &store);
