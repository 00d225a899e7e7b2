#pragma once

#include <QModelIndexList>
#include <QString>

class QAbstractItemModel;

// Selected cells as a spreadsheet pastes them: a header row with the titles of the columns that
// hold a selected cell, then one line per row with a selected cell, in the model's row and column
// order; fields are separated by tabs, every line ends with a newline, and unselected cells
// inside the block stay empty. Tabs and line breaks inside a cell become spaces.
QString selectionText(const QAbstractItemModel &model, const QModelIndexList &cells);
