#include "visitstable.h"

#include "visitrows.h"
#include "visittexts.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

VisitsTable::VisitsTable(QWidget *parent)
    : QWidget(parent),
      notes(new QLabel),
      table(new QTableWidget)
{
    notes->setObjectName(QStringLiteral("label_visitNotes"));
    notes->setWordWrap(true);
    notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table->setObjectName(QStringLiteral("tableWidget_visits"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setColumnCount(VisitText::Count);
    table->setHorizontalHeaderLabels(VisitText::columnTitles());
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(true);
    // Tab goes on to the next control; the arrow keys walk the cells.
    table->setTabKeyNavigation(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(notes);
    layout->addWidget(table, 1);
}

// A non-empty unread gives a table without rows, whatever visits holds; the notes are written in
// either case.
void VisitsTable::showVisits(const Visits &visits, const QString &unread)
{
    notes->setText(VisitText::notes(visits, unread).join(u'\n'));
    // clearContents leaves the column titles in place; clear() would remove them, and only the
    // constructor sets them.
    table->clearContents();
    table->setRowCount(unread.isEmpty() ? int(visits.rows.size()) : 0);
    for (int row = 0; row < table->rowCount(); ++row) {
        const QStringList cells = VisitText::cells(visits.rows.at(row));
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            const bool text = column == VisitText::Time || column == VisitText::Changes;
            item->setTextAlignment((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    // The columns come first, because the height of a row with wrapped text depends on the column
    // width.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
}
