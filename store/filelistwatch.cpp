#include "filelistwatch.h"

#include "pumplistwatch.h"

#include <QFileInfo>

FileListWatch::FileListWatch(PumpListWatch &watch, PumpDatabase &db) : m_watch(watch), m_database(db)
{
    connect(&m_files, &QFileSystemWatcher::fileChanged, this, &FileListWatch::watchFile);
    connect(&m_files, &QFileSystemWatcher::directoryChanged, this, &FileListWatch::watchFile);
    const QFileInfo file(m_database.handle().databaseName());
    m_files.addPath(file.absolutePath());
    if (file.exists())
        m_files.addPath(file.absoluteFilePath());
}

void FileListWatch::watchFile()
{
    // A file replaced or created afresh drops out of the watch (or was never in it).
    const QString file = QFileInfo(m_database.handle().databaseName()).absoluteFilePath();
    if (!m_files.files().contains(file) && QFileInfo::exists(file))
        m_files.addPath(file);
    m_watch.settle();
}
