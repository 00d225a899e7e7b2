#include "username.h"

namespace UserName {

// Bidirectional embeddings, overrides (U+202A..U+202E) and isolates (U+2066..U+2069).
static bool reordersText(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

Check check(const QString &text, const QString &field)
{
    const QString name = text.trimmed();
    if (name.size() > maxLength)
        return {{}, QStringLiteral("%1过长：最多 %2 个字符").arg(field).arg(maxLength)};
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || reordersText(c))
            return {{}, QStringLiteral("%1中含有控制字符或改变文字方向的字符").arg(field)};
    return {name, {}};
}

} // namespace UserName
