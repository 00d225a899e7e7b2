#pragma once

#include "linkcut.h"

#include <QList>
#include <QObject>

#include <optional>

class DelayedLink;

// The cut armed across the proxy: watched on every link open when it is armed and on each one
// opened later, until it fires on one of them; then the next cut of the same arming is armed, or,
// after the last, none, so a client that connects again gets through.
class CutArming : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void add(DelayedLink *link);
    // Replaces the cuts armed before, if any; they are armed one after the other.
    void arm(const QList<LinkCut> &cuts);
    void disarm();

signals:
    void armed(const QString &rule);
    void disarmed();
    void fired(const QString &rule);
    // A watched link's client bytes since the armed cut began to watch it.
    void passed(qint64 bytes);

private:
    void armNext();
    void clear();
    void onFired();

    std::optional<LinkCut> m_armed;
    QList<LinkCut> m_next;
    QList<DelayedLink *> m_links;
};
