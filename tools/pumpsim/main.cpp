// pumpsim: plays an insulin pump on a serial line, for trying and testing downloads.

#include "pumpjson.h"
#include "simline.h"
#include "simoptions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <functional>

namespace {

// 9600 baud with a start and a stop bit around each byte.
constexpr int bytesPerSecond = 960;
// Piece size of an unsplit paced send: small enough that bytes arrive as they would from a pump.
constexpr int pacedPieceBytes = 16;
// A reader sets up its line right after opening it, and setting up may flush what has arrived.
constexpr int readerSettleMs = 300;

// Set by the signal handler and polled by waitUntil and send. A volatile sig_atomic_t is the type
// a handler may write while the main code reads it.
volatile std::sig_atomic_t stopRequested = 0;

// Does nothing but set the flag, since few calls are allowed inside a handler. The loops then end
// by themselves and main still gets to remove the link.
void requestStop(int)
{
    stopRequested = 1;
}

// Messages go to standard error because standard output is kept for the terminal's path or the
// sample's JSON, which another program may be reading.
void say(const QString &message)
{
    std::fprintf(stderr, "pumpsim: %s\n", qPrintable(message));
}

// Waits until done() holds; false on timeout (limitMs > 0) or Ctrl-C.
bool waitUntil(const std::function<bool()> &done, qint64 limitMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the limit, so one that already holds succeeds without
    // sleeping. With limitMs 0 only the condition or a signal ends the loop.
    while (!done()) {
        if (stopRequested || (limitMs > 0 && clock.elapsed() >= limitMs))
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Fills *pump from the built-in sample or the JSON file. Keys the file leaves out keep what *pump
// held before. Failures are already reported here, so callers only pass them on.
bool loadPump(const SimSettings &settings, SimPump *pump)
{
    // The sample returns before the clockNow step because samplePump has already set the current
    // time.
    if (settings.pumpFile.isEmpty()) {
        *pump = PumpEncoder::samplePump(settings.records, int(settings.stream.seed));
        return true;
    }
    QFile file(settings.pumpFile);
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("cannot read %1: %2").arg(settings.pumpFile, file.errorString()));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    QString error = parseError.errorString();
    // The order matters: the object is taken only if there is one, and a wrong field then replaces
    // the parser's text with its own message.
    if (!document.isObject() || !pumpFromJson(document.object(), pump, &error)) {
        say(QStringLiteral("%1: %2").arg(settings.pumpFile, error));
        return false;
    }
    // Comes after parsing, so that the current time wins over a clock given in the file.
    if (settings.clockNow)
        pump->clock = PumpEncoder::clockAt(QDateTime::currentDateTime());
    return true;
}

bool makeLink(const QString &target, const QString &link)
{
    // Only a stale link is replaced, never a file.
    if (QFileInfo(link).isSymLink())
        QFile::remove(link);
    // QFile::link does not overwrite, so an ordinary file of that name makes this fail and stays
    // as it was.
    if (QFile::link(target, link))
        return true;
    say(QStringLiteral("cannot create the link %1").arg(link));
    return false;
}

// Writes the stream piece by piece, sleeping between pieces to keep the line's pace. False when a
// signal stopped it or a write failed.
bool send(SimLine &line, const QByteArray &stream, const SimSettings &settings)
{
    // Splitting takes precedence: with both options set, the odd pieces are written without
    // pauses. Fast alone hands over the stream in one piece.
    const QList<QByteArray> pieces = settings.split ? oddPieces(stream, settings.stream.seed)
                                    : settings.fast ? QList<QByteArray>{stream}
                                                    : evenPieces(stream, pacedPieceBytes);
    QElapsedTimer clock;
    clock.start();
    qint64 sent = 0;
    for (const QByteArray &piece : pieces) {
        if (stopRequested)
            return false;
        QString error;
        if (!line.write(piece, &error)) {
            say(error);
            return false;
        }
        sent += piece.size();
        if (!settings.fast) {
            // The due time comes from the total sent, not from the last piece, so rounding and
            // oversleeping do not add up: 16 bytes are due at 16 ms, 960 bytes at 1000 ms.
            const qint64 due = sent * 1000 / bytesPerSecond;
            if (due > clock.elapsed())
                QThread::msleep(quint64(due - clock.elapsed()));
        }
    }
    line.drain();
    return true;
}

// The bytes to send: the capture file's, or the pump's frames garbled as asked.
bool loadStream(const SimSettings &settings, QByteArray *stream, QString *what)
{
    // A capture returns early: it bypasses both the pump and the garbling.
    if (!settings.captureFile.isEmpty()) {
        QFile file(settings.captureFile);
        if (!file.open(QIODevice::ReadOnly)) {
            say(QStringLiteral("cannot read %1: %2").arg(settings.captureFile, file.errorString()));
            return false;
        }
        *stream = file.readAll();
        *what = QStringLiteral("capture %1").arg(settings.captureFile);
        return true;
    }
    SimPump pump;
    if (!loadPump(settings, &pump))
        return false;
    *stream = pumpStream(pump, settings.stream);
    *what = QStringLiteral("pump %1").arg(QString::fromLatin1(pump.bodyCode));
    return true;
}

// Returns the exit status: 0 when done, 1 when the input cannot be loaded, 2 when the line or link
// cannot be made, 3 when no reader came or the sending broke off.
int run(const SimSettings &settings)
{
    if (settings.printSample) {
        SimPump pump;
        if (!loadPump(settings, &pump))
            return 1;
        std::fputs(QJsonDocument(pumpToJson(pump)).toJson().constData(), stdout);
        return 0;
    }
    // Loaded before the line is opened, so that a bad file is reported at once and not after
    // waiting for a reader.
    QByteArray stream;
    QString what;
    if (!loadStream(settings, &stream, &what))
        return 1;

    SimLine line;
    QString error;
    if (settings.device.isEmpty() ? !line.openPty(&error) : !line.openDevice(settings.device, &error)) {
        say(error);
        return 2;
    }
    if (line.isPty()) {
        std::printf("%s\n", qPrintable(line.slavePath()));
        // Standard output is buffered when it goes to a pipe. Without the flush, a program waiting
        // for the path would not get it while this one waits for a reader.
        std::fflush(stdout);
        if (!settings.link.isEmpty() && !makeLink(line.slavePath(), settings.link))
            return 2;
        say(QStringLiteral("waiting for a reader on %1").arg(settings.link.isEmpty() ? line.slavePath() : settings.link));
        if (!waitUntil([&] { return line.readerPresent(); }, settings.waitSeconds * 1000LL)) {
            say(QStringLiteral("no reader opened the line"));
            return 3;
        }
        QThread::msleep(readerSettleMs);
    }
    say(QStringLiteral("sending %1: %2 bytes%3")
            .arg(what)
            .arg(stream.size())
            .arg(settings.fast ? QString() : QStringLiteral(" at 9600 baud")));
    const bool sent = send(line, stream, settings);
    // Closing the master hangs up on the reader, which could lose bytes it has not read yet.
    // Either outcome of the wait counts as success.
    if (sent && line.isPty())
        waitUntil([&] { return !line.readerPresent(); }, settings.lingerSeconds * 1000LL);
    return sent ? 0 : 3;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pumpsim"));
    const SimSettings settings = readSettings(QCoreApplication::arguments());
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    const int status = run(settings);
    // Runs whatever the status, also after Ctrl-C. The check keeps an ordinary file at that path
    // from being deleted.
    if (!settings.link.isEmpty() && QFileInfo(settings.link).isSymLink())
        QFile::remove(settings.link);
    return status;
}
