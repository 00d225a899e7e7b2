#include "pendingwrites.h"

// About what one batch of inlined rows holds (inlinedstatement.cpp): a message the server takes
// in one read without strain.
static constexpr qsizetype messageCharacters = 4 * 1024 * 1024;

static QString withoutEndingSemicolons(QString statements)
{
    while (!statements.isEmpty() && (statements.back() == QLatin1Char(';') || statements.back().isSpace()))
        statements.chop(1);
    return statements;
}

void PendingWrites::add(const QString &statements)
{
    const QString statement = withoutEndingSemicolons(statements);
    if (statement.isEmpty())
        return;
    m_statements << statement;
    m_characters += statement.size();
}

bool PendingWrites::isEmpty() const
{
    return m_statements.isEmpty();
}

bool PendingWrites::full() const
{
    return m_characters >= messageCharacters;
}

QString PendingWrites::takeWith(const QString &last)
{
    if (!last.isEmpty())
        add(last);
    const QString message = m_statements.join(QStringLiteral(";\n"));
    clear();
    return message;
}

void PendingWrites::clear()
{
    m_statements.clear();
    m_characters = 0;
}
