#include "wholefile.h"

#include "fileerrortext.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

WholeFile::WholeFile(const QString &target) : QSaveFile(target)
{
}

bool WholeFile::open()
{
    // Unbuffered below, buffered here: every piece reaches the file system through writePending(),
    // which sees a short write and its cause (a buffered flush loses the cause).
    return QSaveFile::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WholeFile::writeData(const char *data, qint64 length)
{
    if (m_short)
        return -1;
    m_pending.append(data, length);
    if (m_pending.size() >= pieceBytes)
        writePending();
    return m_short ? -1 : length;
}

void WholeFile::writePending()
{
    // The file system may take only part of a write; the rest tried again tells why.
    qint64 done = 0;
    while (!m_short && done < m_pending.size()) {
        const qint64 written = QSaveFile::writeData(m_pending.constData() + done, m_pending.size() - done);
        if (written <= 0)
            fail(error() != QFileDevice::NoError
                     ? fileErrorText(*this)
                     : QStringLiteral("写入文件出错（只写入了 %1 / %2 字节）").arg(done).arg(m_pending.size()));
        else
            done += written;
    }
    m_pending.clear();
}

void WholeFile::fail(const QString &reason)
{
    m_short = true;
    if (m_failure.isEmpty())
        m_failure = reason;
}

bool WholeFile::ready()
{
    if (isOpen())
        writePending();
    if (m_short)
        return false;
    if (!isOpen() || error() != QFileDevice::NoError) {
        fail(fileErrorText(*this));
        return false;
    }
#ifdef Q_OS_UNIX
    // A disk that defers its blocks reports a full disk only here.
    if (::fsync(handle()) != 0) {
        fail(QStringLiteral("写入文件出错（%1）").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
#endif
    return true;
}

bool WholeFile::commitWhole()
{
    if (!ready()) {
        cancelWriting();
        return false;
    }
    if (commit())
        return true;
    fail(fileErrorText(*this));
    return false;
}

QString WholeFile::failureText() const
{
    return QStringLiteral("无法写入文件“%1”：%2")
        .arg(QDir::toNativeSeparators(fileName()), m_failure.isEmpty() ? fileErrorText(*this) : m_failure);
}

bool WholeFileSet::add(const QString &target, const QByteArray &content)
{
    if (!m_failure.isEmpty())
        return false;
    m_files.push_back(std::make_unique<WholeFile>(target));
    WholeFile &file = *m_files.back();
    if (file.open() && file.write(content) == content.size() && file.ready())
        return true;
    m_failure = file.failureText();
    discardAll();
    return false;
}

void WholeFileSet::discardAll()
{
    for (const auto &file : m_files)
        file->discard();
}

bool WholeFileSet::commit(QString *error)
{
    if (!m_failure.isEmpty()) {
        *error = m_failure + QStringLiteral("；这一组文件都未写入，原有文件保持不变");
        return false;
    }
    for (qsizetype i = 0; i < qsizetype(m_files.size()); ++i)
        if (!m_files.at(i)->commitWhole()) {
            *error = m_files.at(i)->failureText();
            if (i > 0)
                *error += QStringLiteral("；此前的 %1 个文件已换成新内容").arg(i);
            discardAll();
            return false;
        }
    return true;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    WholeFile file(path);
    if (file.open() && file.write(bytes) == bytes.size() && file.commitWhole())
        return true;
    *error = file.failureText();
    return false;
}

bool copyWholeFile(QIODevice &source, const QString &path, QString *error)
{
    constexpr qint64 pieceBytes = qint64(1) << 20;
    WholeFile file(path);
    if (file.open()) {
        QByteArray piece;
        while (!(piece = source.read(pieceBytes)).isEmpty() && file.write(piece) == piece.size()) {
        }
        if (source.atEnd() && file.commitWhole())
            return true;
        file.discard();
    }
    *error = file.failureText();
    return false;
}
