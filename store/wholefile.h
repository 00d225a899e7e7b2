#pragma once

#include <QList>
#include <QSaveFile>
#include <QString>

#include <memory>

// A file written whole or not at all: under a temporary name beside the target, every byte
// checked (a short write on a full disk is a failure, not a count to ignore), taking the target's
// name only when committed. Until then, and after any failure, the old file stays as it was.
class WholeFile : public QSaveFile
{
public:
    explicit WholeFile(const QString &target);

    bool open();
    // Every byte written so far reached the file; once false, it stays false.
    bool whole() const { return !m_short; }
    // Written out and synced, ready to take the target's name; false on any failure before.
    bool ready();
    // Takes the target's name; false, and the old file kept, after any failure.
    bool commitWhole();
    // "无法写入文件“…”：reason": what failed, for the user.
    QString failureText() const;
    // Gives up: the temporary file goes, the old one stays.
    void discard() { cancelWriting(); }

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    static constexpr qsizetype pieceBytes = qsizetype(64) << 10;
    void writePending();
    void fail(const QString &reason);

    QByteArray m_pending;
    bool m_short = false;
    QString m_failure; // the first failure, in the user's words
};

// Several files that belong together (the tables of one export): each written as a WholeFile,
// and none takes its name until every one is whole.
class WholeFileSet
{
public:
    // Writes the target's content under its temporary name, synced; false on failure, after which
    // the set writes nothing more.
    bool add(const QString &target, const QByteArray &content);
    // Each file takes its name. On any failure the message names the file that failed, and no old
    // file has been replaced.
    bool commit(QString *error);

private:
    void discardAll();

    std::vector<std::unique_ptr<WholeFile>> m_files;
    QString m_failure;
};

// Writes bytes as one whole file.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error);
// Copies what a library wrote by name (a file of its own) into path, as one whole file.
bool copyWholeFile(QIODevice &source, const QString &path, QString *error);
