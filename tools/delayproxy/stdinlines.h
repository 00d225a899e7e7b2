#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// The lines typed or piped on standard input, read as they come without holding up the event
// loop. At the end of input it falls silent; the program goes on.
class StdinLines : public QObject
{
    Q_OBJECT
public:
    explicit StdinLines(QObject *parent = nullptr);

signals:
    void line(const QString &text);

private:
    void readAvailable();

    QSocketNotifier *m_notifier;
    QByteArray m_partial;
};
