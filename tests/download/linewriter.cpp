/*
 * Sends the pieces in order from the thread and gives up at the first failed write.
 */
#include "linewriter.h"

#include "pseudoterminal.h"

LineWriter::LineWriter(PseudoTerminal &pty, const QList<QByteArray> &pieces)
    : m_thread([&pty, pieces] {
          for (const QByteArray &piece : pieces)
              if (!pty.write(piece))
                  return;
      })
{
}

LineWriter::~LineWriter()
{
    // Waits until the thread is done with pty, which it holds by reference, so pty must outlive
    // this object.
    m_thread.join();
}
