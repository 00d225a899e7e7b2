#include "linkcut.h"

#include <algorithm>
#include <utility>

namespace {

const QString kBefore = QStringLiteral("before:");
const QString kAnswer = QStringLiteral("answer:");
const QString kBytes = QStringLiteral("bytes:");

// The length of the longest end of data that is a proper beginning of text.
qsizetype prefixAtEnd(const QByteArray &data, const QByteArray &text)
{
    for (qsizetype length = std::min(data.size(), text.size() - 1); length > 0; --length) {
        if (data.endsWith(text.left(length)))
            return length;
    }
    return 0;
}

bool isDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

std::optional<LinkCut> LinkCut::parse(const QString &rule, QString *error)
{
    for (const auto &[prefix, form] : {std::pair{kBefore, Form::Before}, std::pair{kAnswer, Form::Answer}}) {
        if (!rule.startsWith(prefix))
            continue;
        const QByteArray text = rule.mid(prefix.size()).toUtf8();
        if (text.isEmpty()) {
            *error = QStringLiteral("%1 needs the text to watch for").arg(prefix);
            return std::nullopt;
        }
        LinkCut cut(rule, form);
        cut.m_text = text;
        return cut;
    }
    if (rule.startsWith(kBytes)) {
        const QString number = rule.mid(kBytes.size());
        bool ok = false;
        const qint64 count = number.toLongLong(&ok);
        if (!isDigits(number) || !ok || count <= 0) {
            *error = QStringLiteral("bytes: needs a positive whole number, not '%1'").arg(number);
            return std::nullopt;
        }
        LinkCut cut(rule, Form::Bytes);
        cut.m_bytesLeft = count;
        return cut;
    }
    *error = QStringLiteral("'%1' is no rule: before:TEXT, answer:TEXT or bytes:N").arg(rule);
    return std::nullopt;
}

LinkCut::Step LinkCut::feed(const QByteArray &chunk)
{
    m_fed += chunk.size();
    switch (m_form) {
    case Form::Before:
        return feedBefore(chunk);
    case Form::Answer:
        return feedAnswer(chunk);
    case Form::Bytes:
        return feedBytes(chunk);
    }
    return {};
}

QByteArray LinkCut::takeHeld()
{
    return std::exchange(m_held, {});
}

LinkCut::Step LinkCut::feedBefore(const QByteArray &chunk)
{
    const QByteArray data = takeHeld() + chunk;
    const qsizetype at = data.indexOf(m_text);
    if (at >= 0)
        return {data.left(at), Cut::Now};
    const qsizetype held = prefixAtEnd(data, m_text);
    m_held = data.right(held);
    return {data.left(data.size() - held), Cut::None};
}

LinkCut::Step LinkCut::feedAnswer(const QByteArray &chunk)
{
    const QByteArray data = m_seen + chunk;
    if (data.contains(m_text))
        return {chunk, Cut::AfterAnswer};
    m_seen = data.right(m_text.size() - 1);
    return {chunk, Cut::None};
}

LinkCut::Step LinkCut::feedBytes(const QByteArray &chunk)
{
    if (chunk.size() < m_bytesLeft) {
        m_bytesLeft -= chunk.size();
        return {chunk, Cut::None};
    }
    return {chunk.left(m_bytesLeft), Cut::Now};
}
