#pragma once

#include "downloadsession.h"
#include "pseudoterminal.h"
#include "pumpencoder.h"

// Runs the session with the pump's six frames sent over the pseudo-terminal as user 张三, then the
// answers. False if the dialog is still busy afterwards.
bool downloadPump(DownloadSession &session, PseudoTerminal &pty, const SimPump &pump,
                  const QList<QMessageBox::StandardButton> &answers);
