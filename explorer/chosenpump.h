#pragma once

#include <QObject>
#include <QString>

// The pump the main window shows, by body code; empty while none is chosen. The window owns it
// and keeps it in line with its selector; the menu entries that act on the shown pump read it and
// follow its changes, without knowing the selector.
class ChosenPump : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QString &bodyCode() const { return m_bodyCode; }
    bool isChosen() const { return !m_bodyCode.isEmpty(); }

public slots:
    // Says changed when it is another pump than before.
    void choose(const QString &bodyCode);

signals:
    void changed(const QString &bodyCode);

private:
    QString m_bodyCode;
};
