#include "pendingwrites.h"

#include <QStringList>

namespace PendingWrites {

namespace {

// About what one batch of inlined rows holds (inlinedstatement.cpp): a message the server takes
// in one read without strain.
constexpr qsizetype messageCharacters = 4 * 1024 * 1024;

QStringList &held()
{
    // Per thread, like the change they belong to (StoreThread).
    thread_local QStringList statements;
    return statements;
}

qsizetype &heldCharacters()
{
    thread_local qsizetype characters = 0;
    return characters;
}

QString withoutEndingSemicolons(QString statements)
{
    while (!statements.isEmpty() && (statements.back() == QLatin1Char(';') || statements.back().isSpace()))
        statements.chop(1);
    return statements;
}

} // namespace

void add(const QString &statements)
{
    const QString statement = withoutEndingSemicolons(statements);
    if (statement.isEmpty())
        return;
    held() << statement;
    heldCharacters() += statement.size();
}

bool isEmpty()
{
    return held().isEmpty();
}

bool full()
{
    return heldCharacters() >= messageCharacters;
}

QString takeWith(const QString &last)
{
    if (!last.isEmpty())
        add(last);
    const QString message = held().join(QStringLiteral(";\n"));
    clear();
    return message;
}

void clear()
{
    held().clear();
    heldCharacters() = 0;
}

} // namespace PendingWrites
