#pragma once

#include <QString>

// A connection of its own on a database file, standing for another program that uses it.
// Use it only in the thread that made it.
class SeparateConnection
{
public:
    explicit SeparateConnection(const QString &dbFile);
    ~SeparateConnection();
    SeparateConnection(const SeparateConnection &) = delete;
    SeparateConnection &operator=(const SeparateConnection &) = delete;

    bool exec(const QString &statement);

private:
    QString m_name;
};
