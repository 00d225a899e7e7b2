#include "linkcut.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

Q_DECLARE_METATYPE(LinkCut::Cut)

namespace {

constexpr int kNoCut = -1;
constexpr int kDelayMs = 20;
// Long enough for a link cut at once to be seen closed before the answer.
constexpr int kAnswerPauseMs = 100;
const QByteArray kSent = "abcSTOPdef";
// Sent on the link before the rule is armed: the rule's text in it must not count.
const QByteArray kSetUp = "set up STOP";

enum class Arming { Argument, StdinBeforeConnecting, StdinOnOpenLink };

// The far end: sends every connection back what it got, a moment later as a server that works
// on it, and keeps what it got and what it answered while the link was still open.
class EchoTarget : public QTcpServer
{
public:
    EchoTarget()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                const qsizetype index = received.size();
                sockets.append(socket);
                received.append(QByteArray());
                answeredOpen.append(QByteArray());
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] {
                    const QByteArray bytes = socket->readAll();
                    received[index] += bytes;
                    QTimer::singleShot(kAnswerPauseMs, socket, [this, socket, index, bytes] {
                        if (socket->state() == QAbstractSocket::ConnectedState)
                            answeredOpen[index] += bytes;
                        socket->write(bytes);
                    });
                });
            }
        });
    }

    QList<QTcpSocket *> sockets;
    QList<QByteArray> received;
    QList<QByteArray> answeredOpen;
};

// A client socket that keeps all it was sent.
struct Client
{
    Client()
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
    }

    QTcpSocket socket;
    QByteArray got;
};

} // namespace

Q_DECLARE_METATYPE(Arming)

class LinkCutTest : public QObject
{
    Q_OBJECT
private slots:
    void feed_data();
    void feed();
    void parseError_data();
    void parseError();
    void cutThroughProxy_data();
    void cutThroughProxy();
    void cutsInTurnTraced();
};

void LinkCutTest::feed_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArray>("forwarded"); // everything passed on, up to the cut
    QTest::addColumn<int>("cutAt");            // the chunk that cuts, or kNoCut
    QTest::addColumn<LinkCut::Cut>("cut");
    QTest::addColumn<QByteArray>("held"); // what the watch still holds when it ends without a cut

    const LinkCut::Cut now = LinkCut::Cut::Now;
    const LinkCut::Cut none = LinkCut::Cut::None;
    const LinkCut::Cut afterAnswer = LinkCut::Cut::AfterAnswer;
    const QByteArray chinese = QStringLiteral("abc保存def").toUtf8();

    QTest::newRow("before, in one chunk") << "before:STOP" << QByteArrayList{kSent} << QByteArray("abc") << 0 << now
                                          << QByteArray();
    QTest::newRow("before, across two chunks")
        << "before:STOP" << QByteArrayList{"abcST", "OPdef"} << QByteArray("abc") << 1 << now << QByteArray();
    QTest::newRow("before, across three chunks")
        << "before:STOP" << QByteArrayList{"abcS", "T", "OPdef"} << QByteArray("abc") << 2 << now << QByteArray();
    QTest::newRow("before, at the very start")
        << "before:STOP" << QByteArrayList{"STOPdef"} << QByteArray() << 0 << now << QByteArray();
    QTest::newRow("before, at the start of a later chunk")
        << "before:STOP" << QByteArrayList{"abc", "STOP"} << QByteArray("abc") << 1 << now << QByteArray();
    QTest::newRow("before, a false start inside the text")
        << "before:STOP" << QByteArrayList{"SST", "OP"} << QByteArray("S") << 1 << now << QByteArray();
    QTest::newRow("before, repeated letters") << "before:aab" << QByteArrayList{"aa", "ab"} << QByteArray("a") << 1
                                              << now << QByteArray();
    QTest::newRow("before, UTF-8 split inside a character")
        << QStringLiteral("before:保存") << QByteArrayList{chinese.left(4), chinese.mid(4)} << QByteArray("abc") << 1
        << now << QByteArray();
    QTest::newRow("before, not there") << "before:STOP" << QByteArrayList{"abc", "def"} << QByteArray("abcdef")
                                       << kNoCut << none << QByteArray();
    QTest::newRow("before, a false start passes once it fails")
        << "before:STOP" << QByteArrayList{"abcST", "Xdef"} << QByteArray("abcSTXdef") << kNoCut << none
        << QByteArray();
    QTest::newRow("before, the stream ends on a possible start")
        << "before:STOP" << QByteArrayList{"abcSTO"} << QByteArray("abc") << kNoCut << none << QByteArray("STO");

    QTest::newRow("answer, in one chunk") << "answer:STOP" << QByteArrayList{kSent} << kSent << 0 << afterAnswer
                                          << QByteArray();
    QTest::newRow("answer, across two chunks")
        << "answer:STOP" << QByteArrayList{"abcST", "OPdef"} << kSent << 1 << afterAnswer << QByteArray();
    QTest::newRow("answer, across three chunks")
        << "answer:STOP" << QByteArrayList{"S", "TO", "P"} << QByteArray("STOP") << 2 << afterAnswer << QByteArray();
    QTest::newRow("answer, at the very start")
        << "answer:STOP" << QByteArrayList{"STOPdef"} << QByteArray("STOPdef") << 0 << afterAnswer << QByteArray();
    QTest::newRow("answer, not there") << "answer:STOP" << QByteArrayList{"abcST", "Xdef"}
                                       << QByteArray("abcSTXdef") << kNoCut << none << QByteArray();

    QTest::newRow("bytes, fewer than the chunk")
        << "bytes:4" << QByteArrayList{"abcdef"} << QByteArray("abcd") << 0 << now << QByteArray();
    QTest::newRow("bytes, as many as the chunk")
        << "bytes:6" << QByteArrayList{"abcdef"} << QByteArray("abcdef") << 0 << now << QByteArray();
    QTest::newRow("bytes, more than the chunk")
        << "bytes:8" << QByteArrayList{"abcdef", "ghij"} << QByteArray("abcdefgh") << 1 << now << QByteArray();
    QTest::newRow("bytes, ending with a later chunk")
        << "bytes:6" << QByteArrayList{"abc", "def", "ghi"} << QByteArray("abcdef") << 1 << now << QByteArray();
    QTest::newRow("bytes, more than the stream")
        << "bytes:100" << QByteArrayList{"abc"} << QByteArray("abc") << kNoCut << none << QByteArray();
}

void LinkCutTest::feed()
{
    QFETCH(QString, rule);
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArray, forwarded);
    QFETCH(int, cutAt);
    QFETCH(LinkCut::Cut, cut);
    QFETCH(QByteArray, held);

    QString error;
    std::optional<LinkCut> watch = LinkCut::parse(rule, &error);
    QVERIFY2(watch, qPrintable(error));
    QCOMPARE(watch->rule(), rule);
    QByteArray passed;
    for (int index = 0; index < chunks.size(); ++index) {
        const LinkCut::Step step = watch->feed(chunks.at(index));
        passed += step.forward;
        if (step.cut != LinkCut::Cut::None) {
            QCOMPARE(index, cutAt);
            QCOMPARE(step.cut, cut);
            QCOMPARE(passed, forwarded);
            return;
        }
    }
    QCOMPARE(cutAt, kNoCut);
    QCOMPARE(passed, forwarded);
    QCOMPARE(watch->takeHeld(), held);
}

void LinkCutTest::parseError_data()
{
    QTest::addColumn<QString>("rule");
    QTest::newRow("no form") << "COMMIT";
    QTest::newRow("unknown form") << "after:COMMIT";
    QTest::newRow("form in capitals") << "BEFORE:COMMIT";
    QTest::newRow("before, no text") << "before:";
    QTest::newRow("answer, no text") << "answer:";
    QTest::newRow("bytes, no number") << "bytes:";
    QTest::newRow("bytes, zero") << "bytes:0";
    QTest::newRow("bytes, negative") << "bytes:-3";
    QTest::newRow("bytes, with a sign") << "bytes:+5";
    QTest::newRow("bytes, with a space") << "bytes: 5";
    QTest::newRow("bytes, not a number") << "bytes:abc";
    QTest::newRow("bytes, trailing letters") << "bytes:5x";
    QTest::newRow("bytes, beyond range") << "bytes:99999999999999999999";
}

void LinkCutTest::parseError()
{
    QFETCH(QString, rule);
    QString error;
    QVERIFY(!LinkCut::parse(rule, &error));
    QVERIFY(!error.isEmpty());
}

void LinkCutTest::cutThroughProxy_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<Arming>("arming");
    QTest::addColumn<QByteArray>("serverGets"); // of kSent, after the set-up if any
    QTest::addColumn<bool>("cutAfterAnswer");

    QTest::newRow("before, armed on an open link")
        << "before:STOP" << Arming::StdinOnOpenLink << QByteArray("abc") << false;
    QTest::newRow("before, armed before connecting")
        << "before:STOP" << Arming::StdinBeforeConnecting << QByteArray("abc") << false;
    QTest::newRow("before, armed by the argument") << "before:STOP" << Arming::Argument << QByteArray("abc") << false;
    QTest::newRow("answer, armed on an open link") << "answer:STOP" << Arming::StdinOnOpenLink << kSent << true;
    QTest::newRow("bytes, armed on an open link")
        << "bytes:4" << Arming::StdinOnOpenLink << QByteArray("abcS") << false;
}

// The real proxy, with its delay: what reaches the far end before the cut, the client's link
// closed with nothing more for it, and the next connection passed whole.
void LinkCutTest::cutThroughProxy()
{
    QFETCH(QString, rule);
    QFETCH(Arming, arming);
    QFETCH(QByteArray, serverGets);
    QFETCH(bool, cutAfterAnswer);

    EchoTarget target;
    QVERIFY(target.listen(QHostAddress::LocalHost));
    QProcess proxy;
    QByteArray out, err;
    connect(&proxy, &QProcess::readyReadStandardOutput, this, [&] { out += proxy.readAllStandardOutput(); });
    connect(&proxy, &QProcess::readyReadStandardError, this, [&] { err += proxy.readAllStandardError(); });
    QStringList args{"0", "127.0.0.1", QString::number(target.serverPort()), QString::number(kDelayMs)};
    if (arming == Arming::Argument)
        args << rule;
    proxy.start(DELAYPROXY_PATH, args);
    QVERIFY(proxy.waitForStarted());
    const QRegularExpression listening("listening on (\\d+)\n");
    QTRY_VERIFY(listening.match(out).hasMatch());
    const quint16 proxyPort = listening.match(out).captured(1).toUShort();
    const QByteArray armed = "armed: " + rule.toUtf8() + "\n";

    // A bad line is refused and the proxy reads on.
    proxy.write("sideways:1\n");
    if (arming == Arming::StdinBeforeConnecting)
        proxy.write(rule.toUtf8() + "\n");
    if (arming != Arming::StdinOnOpenLink)
        QTRY_VERIFY(out.contains(armed));

    Client client;
    client.socket.connectToHost(QHostAddress::LocalHost, proxyPort);
    QVERIFY(client.socket.waitForConnected());
    QTRY_COMPARE(target.sockets.size(), 1);
    QByteArray setUp;
    if (arming == Arming::StdinOnOpenLink) {
        setUp = kSetUp;
        client.socket.write(setUp);
        QTRY_COMPARE(client.got, setUp);
        client.got.clear();
        proxy.write(rule.toUtf8() + "\n");
        QTRY_VERIFY(out.contains(armed));
    }
    QTRY_VERIFY(err.contains("sideways:1"));
    // The end of its input does not stop it.
    proxy.closeWriteChannel();

    client.socket.write(kSent);
    QTRY_COMPARE(client.socket.state(), QAbstractSocket::UnconnectedState);
    QTRY_COMPARE(target.sockets.at(0)->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(target.received.at(0), setUp + serverGets);
    if (cutAfterAnswer)
        QCOMPARE(target.answeredOpen.at(0), setUp + serverGets);
    QVERIFY2(client.got.isEmpty(), client.got.constData());
    QVERIFY2(out.contains("cut: " + rule.toUtf8() + "\n"), out.constData());
    QTRY_VERIFY2(QRegularExpression("connection closed: \\d+ round trips\n").match(out).hasMatch(), out.constData());

    Client again;
    again.socket.connectToHost(QHostAddress::LocalHost, proxyPort);
    QVERIFY(again.socket.waitForConnected());
    again.socket.write(kSent);
    QTRY_COMPARE(again.got, kSent);
    QCOMPARE(target.received.value(1), kSent);
    QCOMPARE(out.count("cut: "), 1);

    proxy.kill();
    proxy.waitForFinished();
}

// Two rules in turn: the first cuts the open link, the second the link opened after it; "trace"
// reports the bytes each watched link had passed.
void LinkCutTest::cutsInTurnTraced()
{
    EchoTarget target;
    QVERIFY(target.listen(QHostAddress::LocalHost));
    QProcess proxy;
    QByteArray out;
    connect(&proxy, &QProcess::readyReadStandardOutput, this, [&] { out += proxy.readAllStandardOutput(); });
    proxy.start(DELAYPROXY_PATH, {"0", "127.0.0.1", QString::number(target.serverPort()), QString::number(kDelayMs)});
    QVERIFY(proxy.waitForStarted());
    const QRegularExpression listening("listening on (\\d+)\n");
    QTRY_VERIFY(listening.match(out).hasMatch());
    const quint16 proxyPort = listening.match(out).captured(1).toUShort();
    proxy.write("trace\nbytes:2 then bytes:3\n");
    QTRY_VERIFY(out.contains("armed: bytes:2\n"));

    // Each link sends four bytes; the rule armed for it lets its count through.
    const QList<QPair<QByteArray, QByteArray>> links{{"abcd", "ab"}, {"wxyz", "wxy"}};
    for (qsizetype i = 0; i < links.size(); ++i) {
        Client client;
        client.socket.connectToHost(QHostAddress::LocalHost, proxyPort);
        QVERIFY(client.socket.waitForConnected());
        client.socket.write(links.at(i).first);
        QTRY_COMPARE(client.socket.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(target.received.size(), i + 1);
        QTRY_COMPARE(target.received.at(i), links.at(i).second);
        if (i == 0)
            QTRY_VERIFY(out.contains("armed: bytes:3\n"));
    }
    QTRY_COMPARE(out.count("cut: "), 2);
    QCOMPARE(out.count("passed: 4\n"), 2);

    proxy.kill();
    proxy.waitForFinished();
}

QTEST_GUILESS_MAIN(LinkCutTest)
#include "tst_linkcut.moc"
