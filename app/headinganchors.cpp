/*
 * Derives a link name from a heading's text and finds the heading that yields a given name.
 */
#include "headinganchors.h"

#include <QTextDocument>

// "1. 安装 (Windows)" becomes "1-安装-windows". Spaces in a row give a dash each.
QString headingAnchor(const QString &heading)
{
    QString anchor;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c == QLatin1Char(' '))
            anchor += QLatin1Char('-');
        else if (c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            anchor += c;
    }
    return anchor;
}

QTextBlock headingBlock(const QTextDocument *document, const QString &anchor)
{
    // Where headings share an anchor, the first one wins.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() > 0 && headingAnchor(block.text()) == anchor)
            return block;
    return {};
}
