/*
 * Lays out the visits table in two passes: visitPages() measures the rows and shares them out
 * among pages, and drawVisitsPage() draws one of those pages with title, notes, head and rows.
 * Both take a row's height from heightOf(linesOf()) on the same cell texts, so a change to the
 * height of a drawn row must be made there to keep the two in step.
 */
#include "visitspage.h"

#include "reportfonts.h"
#include "reportpage.h"
#include "tablecells.h"
#include "visittexts.h"

#include <QPainter>

#include <algorithm>

using namespace ReportPage;

// One width per column, in the order of VisitText::cells() and columnTitles(); a new column needs
// its width here, as the head is drawn by indexing this list.
static const QList<qreal> columnWidths{VisitTable::timeWidth,   VisitTable::totalWidth,      VisitTable::shareWidth,
                                       VisitTable::shareWidth,  VisitTable::perDayWidth,     VisitTable::perDayWidth,
                                       VisitTable::programmedWidth, VisitTable::changesWidth};
// Everything but the time and the changes is a number.
static const QList<int> numberColumns{VisitText::MeanTotal,     VisitText::MeanBasal,    VisitText::MeanBolus,
                                      VisitText::BolusesPerDay, VisitText::SiteInterval, VisitText::ProgrammedBasal};
static const QColor headShade(230, 230, 230);

// The tallest cell decides: two line breaks in one cell make three lines for the row, and empty
// cells still make one.
static int linesOf(const QStringList &cells)
{
    qsizetype lines = 1;
    for (const QString &cell : cells)
        lines = std::max(lines, cell.count(u'\n') + 1);
    return int(lines);
}

static int heightOf(int lines)
{
    return lines * VisitTable::lineHeight + 2 * VisitTable::rowPadding;
}

int visitRowHeight(const VisitRow &row)
{
    return heightOf(linesOf(VisitText::cells(row)));
}

QList<VisitPage> visitPages(const QList<int> &rowHeights, int room)
{
    QList<VisitPage> pages;
    if (rowHeights.isEmpty())
        return pages;
    pages << VisitPage{};
    int used = 0;
    for (int row = 0; row < rowHeights.size(); ++row) {
        // With room 100 and heights 40, 50 and 30 the first page takes two rows, as 90 + 30 is too
        // much, and the second starts at row 2. The rowCount test lets a row higher than the room
        // have a page of its own instead of leaving an empty one before it.
        if (pages.last().rowCount > 0 && used + rowHeights.at(row) > room) {
            pages << VisitPage{row, 0, true};
            used = 0;
        }
        ++pages.last().rowCount;
        used += rowHeights.at(row);
    }
    return pages;
}

QList<VisitPage> visitPages(const Visits &visits, const QString &unread)
{
    // Without rows a page is made only if its notes have something to tell: visits left out or an
    // unread text.
    if (visits.rows.isEmpty())
        return visits.leftOut > 0 || !unread.isEmpty() ? QList<VisitPage>{VisitPage{}} : QList<VisitPage>{};
    QList<int> heights;
    for (const VisitRow &row : visits.rows)
        heights << visitRowHeight(row);
    return visitPages(heights, VisitTable::rowsRoom);
}

static void drawRow(QPainter &painter, qreal x, qreal y, const QStringList &cells)
{
    const int lines = linesOf(cells);
    // The frames are drawn first at full row height with no text, then the texts line by line
    // without frames, since drawCells() elides each text to a single line.
    drawCells(painter, x, y, columnWidths, heightOf(lines), {});
    QList<QStringList> cellLines;
    for (const QString &cell : cells)
        cellLines << cell.split(u'\n');
    for (int line = 0; line < lines; ++line) {
        QStringList texts;
        // value() gives an empty text for cells with fewer lines than the row.
        for (const QStringList &parts : cellLines)
            texts << parts.value(line);
        drawCells(painter, x, y + VisitTable::rowPadding + line * VisitTable::lineHeight, columnWidths, VisitTable::lineHeight,
                  texts, false, numberColumns);
    }
}

void drawVisitsPage(QPainter &painter, const Visits &visits, const QString &unread, const VisitPage &page)
{
    const QRectF area = body();
    painter.setFont(reportFont(headingFont, true));
    QString title = QStringLiteral("就诊对比");
    if (page.continued)
        title += QStringLiteral("（续）");
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     title);
    qreal y = area.top() + titleHeight;

    painter.setFont(reportFont(smallFont));
    const QStringList notes = VisitText::notes(visits, unread);
    for (qsizetype i = 0; i < notes.size(); ++i)
        drawCells(painter, area.left(), y + i * VisitTable::noteHeight, {area.width()}, VisitTable::noteHeight, {notes.at(i)},
                  false);
    // The full height for notes is used however many there are, so the table starts at the same y
    // on each page.
    y += VisitTable::notesHeight;
    if (visits.rows.isEmpty())
        return;

    painter.setFont(reportFont(smallFont, true));
    painter.fillRect(QRectF(area.left(), y, area.width(), VisitTable::headHeight), headShade);
    qreal x = area.left();
    const QStringList titles = VisitText::columnTitles();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QRectF cell(x, y, columnWidths.at(i), VisitTable::headHeight);
        painter.drawRect(cell);
        painter.drawText(cell.adjusted(cellPadding, 0, -cellPadding, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         titles.at(i));
        x += columnWidths.at(i);
    }
    y += VisitTable::headHeight;

    painter.setFont(reportFont(smallFont));
    // The page must come from visitPages() for these same visits, as at() does not allow a row
    // beyond the list.
    for (int row = page.firstRow; row < page.firstRow + page.rowCount; ++row) {
        const QStringList cells = VisitText::cells(visits.rows.at(row));
        drawRow(painter, area.left(), y, cells);
        y += heightOf(linesOf(cells));
    }
}
