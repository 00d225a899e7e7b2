#include "pumpdelivery.h"

#include <QtTest>

bool downloadPump(DownloadSession &session, PseudoTerminal &pty, const SimPump &pump,
                  const QList<QMessageBox::StandardButton> &answers)
{
    const QByteArray bytes = PumpEncoder::frames(pump).join();
    // In pieces while the dialog reads them: one write larger than the line's buffer would block
    // the test's thread, which is also the dialog's.
    // The name the sample pumps of seed 1 are stored under, so that no rename is asked.
    return session.run(pty.slavePath(), QStringLiteral("用户1"), [&] {
        for (qsizetype start = 0; start < bytes.size(); start += 512) {
            pty.write(bytes.mid(start, 512));
            QTest::qWait(5);
        }
    }, answers);
}
