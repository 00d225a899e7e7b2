#pragma once

#include <QString>

// Text for a terminal. A stored text (a body code, a name from a file) must not move the cursor,
// recolour or clear the screen, fake a line or reorder what follows: control characters, DEL, the
// C1 controls and the bidirectional controls are shown as \xNN or \u{NNNN}. A message's own line
// breaks are kept when asked; a value's never are.
namespace TerminalText {

enum class LineBreaks { Escaped, Kept };

QString escaped(const QString &text, LineBreaks lineBreaks = LineBreaks::Escaped);

} // namespace TerminalText
