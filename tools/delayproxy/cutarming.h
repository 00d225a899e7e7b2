#pragma once

#include "linkcut.h"

#include <QList>
#include <QObject>

#include <optional>

class DelayedLink;

// The one cut armed across the proxy: watched on every link open when it is armed and on each
// one opened later, until it fires on one of them; then it is disarmed, so a client that
// connects again gets through.
class CutArming : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void add(DelayedLink *link);
    // Replaces the rule armed before, if any.
    void arm(const LinkCut &cut);
    void disarm();

signals:
    void armed(const QString &rule);
    void disarmed();
    void fired(const QString &rule);

private:
    void clear();
    void onFired();

    std::optional<LinkCut> m_armed;
    QList<DelayedLink *> m_links;
};
