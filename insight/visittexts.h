#pragma once

#include "visitrows.h"

#include <QString>
#include <QStringList>

// The visits side by side as a doctor reads them, on screen and on paper: each number with its unit.
namespace VisitText {

enum Column { Time, MeanTotal, MeanBasal, MeanBolus, BolusesPerDay, SiteInterval, ProgrammedBasal, Changes, Count };

QStringList columnTitles();
// One row's cells in the order of the titles; a cell of several lines (date over time, amount
// over share, one change a line) holds them separated by '\n'.
QStringList cells(const VisitRow &row);
// What the averages are taken over, and what was left out or could not be read.
QStringList notes(const Visits &visits, const QString &unread = {});

} // namespace VisitText
