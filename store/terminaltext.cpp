#include "terminaltext.h"

namespace TerminalText {

namespace {

constexpr char16_t firstPrintable = 0x20;
constexpr char16_t deleteCharacter = 0x7f;
constexpr char16_t lastC1 = 0x9f;

bool reorders(char16_t c)
{
    // Marks, embeddings, overrides and isolates.
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString escaped(const QString &text, LineBreaks lineBreaks)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\n' && lineBreaks == LineBreaks::Kept)
            shown += qc;
        else if (c < firstPrintable || (c >= deleteCharacter && c <= lastC1))
            shown += QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'));
        else if (reorders(c))
            shown += QStringLiteral("\\u{%1}").arg(int(c), 4, 16, QLatin1Char('0'));
        else
            shown += qc;
    }
    return shown;
}

} // namespace TerminalText
