#pragma once

#include "insightfigures.h"
#include "pumprecords.h"
#include "workbooksheets.h"

#include <QStringList>

namespace WorkbookSheets {

inline const QStringList overviewHeadings{QStringLiteral("项目"), QStringLiteral("数值"), QStringLiteral("说明")};

// The 概览 sheet over the figures' range, as the report's 概览 page has them: each figure a
// number in 数值 with its unit in its 项目 ("日均总量（U）"), whatever is not a number in 说明;
// cuts are the notes on texts cut in the other sheets.
Sheet overviewSheet(const PumpRecords &data, const InsightFigures &figures, const QStringList &cuts);

} // namespace WorkbookSheets
