/*
 * Cuts a text over 256 characters to its first 255 plus the ellipsis.
 */
#include "showntext.h"

QString shownText(const QString &text)
{
    if (text.size() <= maxShownCharacters)
        return text;
    return text.left(maxShownCharacters - 1) + QChar(0x2026);
}
