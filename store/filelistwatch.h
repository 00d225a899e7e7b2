#pragma once

#include <QFileSystemWatcher>
#include <QObject>

class PumpDatabase;
class PumpListWatch;

// A file's pump list changes when the file (or its folder, where the journal comes and goes)
// changes. Made and kept by watch.
class FileListWatch : public QObject
{
    Q_OBJECT
public:
    FileListWatch(PumpListWatch &watch, PumpDatabase &db);

private:
    void watchFile();

    PumpListWatch &m_watch;
    PumpDatabase &m_database;
    QFileSystemWatcher m_files;
};
