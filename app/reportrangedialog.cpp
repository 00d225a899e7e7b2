#include "reportrangedialog.h"

#include "insightfigures.h"
#include "insighttexts.h"
#include "rangeselector.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReportRangeDialog::ReportRangeDialog(const PumpRecords &pump, const RangeRequest &preset, QWidget *parent)
    : QDialog(parent), data(pump), selector(new RangeSelector), days(new QLabel)
{
    setWindowTitle(QStringLiteral("报告范围"));
    days->setObjectName(QStringLiteral("label_reportDays"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(selector);
    layout->addWidget(days);
    layout->addWidget(buttons);

    selector->suggestDates(insightFigures(data, RangeChoice::All).range);
    selector->setRequest(preset);
    showDays();
    connect(selector, &RangeSelector::changed, this, &ReportRangeDialog::showDays);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RangeRequest ReportRangeDialog::request() const
{
    return selector->request();
}

void ReportRangeDialog::showDays()
{
    days->setText(QStringLiteral("报告范围：%1").arg(InsightText::range(insightFigures(data, request()).range)));
}
