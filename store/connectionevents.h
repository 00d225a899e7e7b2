#pragma once

#include <QObject>

// Tells listeners that the shared connection has just (re)connected, for what a connection loses
// when it closes, such as its notification subscriptions.
class ConnectionEvents : public QObject
{
    Q_OBJECT
signals:
    void opened();
};
