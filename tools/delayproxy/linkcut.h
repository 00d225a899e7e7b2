#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where to cut one link, read from text, and the watch on the client's stream that finds the
// point. Three forms:
//   before:TEXT  the client's TEXT never reaches the server: what precedes it passes, then the cut;
//   answer:TEXT  the server gets TEXT and the rest of its chunk, but its answer never comes back;
//   bytes:N      the client's first N bytes from the moment of arming pass, then the cut.
// For before:, a chunk's tail that could begin TEXT is held until the next bytes tell.
class LinkCut
{
public:
    enum class Cut { None, Now, AfterAnswer };
    struct Step
    {
        QByteArray forward; // what of the client's goes on to the server
        Cut cut = Cut::None;
    };

    // Empty, with *error set, when the text is no rule.
    static std::optional<LinkCut> parse(const QString &rule, QString *error);

    QString rule() const { return m_rule; }
    // The client's bytes fed to the watch so far: where a test finds the points worth cutting at.
    qint64 fed() const { return m_fed; }
    // One chunk of the client's; once a step cuts, the watch is over and is fed no more.
    Step feed(const QByteArray &chunk);
    // The bytes held back as a possible start of TEXT, for when the watch ends without a cut.
    QByteArray takeHeld();

private:
    enum class Form { Before, Answer, Bytes };
    LinkCut(const QString &rule, Form form) : m_rule(rule), m_form(form) {}

    Step feedBefore(const QByteArray &chunk);
    Step feedAnswer(const QByteArray &chunk);
    Step feedBytes(const QByteArray &chunk);

    QString m_rule;
    Form m_form;
    QByteArray m_text;
    qint64 m_bytesLeft = 0;
    qint64 m_fed = 0;
    QByteArray m_held;  // before: not yet passed, a proper prefix of TEXT
    QByteArray m_seen;  // answer: the stream's last bytes, fewer than TEXT's, already passed
};
