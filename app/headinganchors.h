#pragma once

#include <QString>
#include <QTextBlock>

class QTextDocument;

// The anchor a Markdown heading gets on the project's web pages: lower case, punctuation
// (full-width too) dropped, spaces as "-". The guide's contents link to these.
QString headingAnchor(const QString &heading);

// The heading of the document whose anchor is the given one; invalid when there is none.
// Qt's Markdown reader names no headings, so the guide's "#..." links are followed through this.
QTextBlock headingBlock(const QTextDocument *document, const QString &anchor);
