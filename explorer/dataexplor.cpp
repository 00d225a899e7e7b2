#include "dataexplor.h"

#include "basalchartgeometry.h"
#include "basalchartpicture.h"
#include "basalrates.h"
#include "cachedsizedelegate.h"
#include "labelfit.h"
#include "pumpcolumns.h"
#include "pumpremoval.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "recordtable.h"
#include "ui_dataexplor.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlTableModel>

#include <memory>

DataExplor::DataExplor(QWidget *parent) : QFrame(parent), ui(new Ui::DataExplor)
{
    ui->setupUi(this);
    database.open();

    // A double click must not start editing: the cached edits are never stored anyway.
    for (QTableView *view : {ui->tableView_alarm, ui->tableView_gased, ui->tableView_dayTotled,
                             ui->tableView_beforeDinnerInfusion}) {
        view->setEditTriggers(QAbstractItemView::EditKeyPressed);
        view->setItemDelegate(new CachedSizeDelegate(view));
    }

    alarmModel = database.tableModel(PumpTables::alarmRecords);
    primingModel = database.tableModel(PumpTables::primingRecords);
    bolusModel = database.tableModel(PumpTables::bolusRecords);
    dailyTotalModel = database.tableModel(PumpTables::dailyTotalRecords);
    for (QSqlTableModel *model : {alarmModel, primingModel, bolusModel, dailyTotalModel})
        model->setParent(this);

    setUpChartView();
    setUpKeyboardAndTables();

    ui->lineEdit_4->setEnabled(false);
    ui->label_4->setEnabled(false);
    // They show the pump's settings: typing over one would show a value the pump does not have.
    for (QLineEdit *field : ui->groupBox_basePara->findChildren<QLineEdit *>())
        field->setReadOnly(true);
}

DataExplor::~DataExplor()
{
    delete ui;
    delete scene;
}

void DataExplor::setUpKeyboardAndTables()
{
    recordTables.insert(ui->tableView_beforeDinnerInfusion, new RecordTable(ui->tableView_beforeDinnerInfusion, bolusModel));
    recordTables.insert(ui->tableView_dayTotled, new RecordTable(ui->tableView_dayTotled, dailyTotalModel));
    recordTables.insert(ui->tableView_gased, new RecordTable(ui->tableView_gased, primingModel));
    recordTables.insert(ui->tableView_alarm, new RecordTable(ui->tableView_alarm, alarmModel));
    // Tab goes from table to table (the main window sets the order); the parameter fields and the
    // chart take the focus on a click only.
    for (QLineEdit *field : ui->groupBox_basePara->findChildren<QLineEdit *>())
        field->setFocusPolicy(Qt::ClickFocus);
    ui->graphicsView_24base->setFocusPolicy(Qt::ClickFocus);
    fitLabelsToText(ui->groupBox_basePara);
}

QList<QTableView *> DataExplor::recordViewsInTabOrder() const
{
    return {ui->tableView_beforeDinnerInfusion, ui->tableView_gased, ui->tableView_dayTotled, ui->tableView_alarm};
}

void DataExplor::setUpChartView()
{
    QGraphicsView *view = ui->graphicsView_24base;
    view->setRenderHint(QPainter::Antialiasing, false);
    view->setDragMode(QGraphicsView::RubberBandDrag);
    view->setOptimizationFlags(QGraphicsView::DontSavePainterState);
    view->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    view->setCacheMode(QGraphicsView::CacheBackground);
    view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->setContentsMargins(0, 0, 0, 0);
    view->setBackgroundBrush(QBrush(Qt::transparent));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scene = new QGraphicsScene;
    // Never more than 25 items: a linear search beats keeping an index up to date.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    view->setScene(scene);
    view->installEventFilter(this);
}

void DataExplor::refreshTable(QSqlTableModel *model, QTableView *view, const QString &bodyCode)
{
    // A populated model selects again by itself when its filter is set; a second select would
    // read the rows twice.
    model->setFilter(PumpStatements::bodyCodeFilter(database.handle(), bodyCode));
    if (!model->query().isActive())
        model->select();
    // A model that stops after its first rows keeps its statement open, and with it a read lock
    // that makes every other instance's writes wait and fail. One pump's records are few.
    while (model->canFetchMore())
        model->fetchMore();
    view->setModel(recordTables.value(view)->sorted());
    view->resizeColumnsToContents();
    // Record cells hold one line of text in one font, so the first row's height fits every row;
    // measuring each row would cost more than the select itself.
    if (model->rowCount() > 0) {
        view->resizeRowToContents(0);
        view->verticalHeader()->setDefaultSectionSize(view->rowHeight(0));
    }
}

void DataExplor::showPump(const QString &bodyCode)
{
    refreshBolusRecords(bodyCode);
    refreshDailyTotals(bodyCode);
    refreshPrimingRecords(bodyCode);
    refreshAlarmRecords(bodyCode);
    refreshParameters(bodyCode);
    refreshBasalRates(bodyCode);
}

void DataExplor::refreshBolusRecords(const QString &bodyCode)
{
    refreshTable(bolusModel, ui->tableView_beforeDinnerInfusion, bodyCode);
}

void DataExplor::refreshDailyTotals(const QString &bodyCode)
{
    refreshTable(dailyTotalModel, ui->tableView_dayTotled, bodyCode);
}

void DataExplor::refreshPrimingRecords(const QString &bodyCode)
{
    refreshTable(primingModel, ui->tableView_gased, bodyCode);
}

void DataExplor::refreshAlarmRecords(const QString &bodyCode)
{
    refreshTable(alarmModel, ui->tableView_alarm, bodyCode);
}

void DataExplor::refreshParameters(const QString &bodyCode)
{
    auto query = database.query(PumpStatements::selectParameters(), {bodyCode});
    // Without a row the fields keep what they show.
    if (!query || !query->next())
        return;
    const auto text = [&](int column) { return query->value(column).toString(); };
    ui->editBcdTime->setText(text(ParameterColumn::SystemTime));
    ui->editBoxVolume->setText(text(ParameterColumn::BoxVolume));
    ui->editInfuseMode->setText(text(ParameterColumn::InfuseMode));
    ui->edittBaseRate->setText(QStringLiteral("%1%").arg(text(ParameterColumn::TempBasalPercent)));
    ui->edittBaseTime->setText(QStringLiteral("%1分钟").arg(text(ParameterColumn::TempBasalMinutes)));
    ui->editdayTotled->setText(text(ParameterColumn::DayInfused));
    ui->editmaxBase->setText(text(ParameterColumn::MaxBasal));
    ui->editmaxBolus->setText(text(ParameterColumn::MaxBolus));
    ui->editmaxDaily->setText(text(ParameterColumn::MaxDaily));
    ui->editinsulinCOEF->setText(text(ParameterColumn::InsulinCoef));
    ui->editBoluslist->setText(text(ParameterColumn::BolusSetting));
    ui->editchoCOEF->setText(text(ParameterColumn::ChoCoef));
    ui->editTargetBlood->setText(text(ParameterColumn::TargetBlood));
}

void DataExplor::refreshBasalRates(const QString &bodyCode)
{
    auto query = database.query(PumpStatements::selectBasalRates(), {bodyCode});
    // A failed select keeps the rates shown before.
    if (query) {
        basalRates.clear();
        if (query->next())
            basalRates = basalRatesOf(*query);
    }
    redrawBasalChart();
}

void DataExplor::redrawBasalChart()
{
    const int width = ui->graphicsView_24base->width();
    const int height = ui->graphicsView_24base->height();
    scene->setSceneRect(0, 0, width, height);
    qDeleteAll(scene->items());
    drawBasalGrid(width, height);
    scene->addPixmap(chartPixmap);
    if (basalRates.size() >= BasalChart::periods) {
        const QPen pen(Qt::black, 1);
        const QBrush brush(Qt::black);
        for (int period = 0; period < BasalChart::periods; ++period) {
            const float rate = basalRates.at(period);
            QGraphicsRectItem *bar = scene->addRect(BasalChart::barRect(period, rate, width, height), pen, brush);
            bar->setToolTip(BasalChart::barToolTip(period, rate));
        }
    }
    scene->update();
}

void DataExplor::drawBasalGrid(int width, int height)
{
    chartPixmap = chartPicture.paint(basalRates, width, height, ui->graphicsView_24base->devicePixelRatioF());
}

bool DataExplor::eventFilter(QObject *watched, QEvent *event)
{
    // The view's own resize rather than the panel's: when the panel is first shown it is resized
    // before the group box has laid out the view, so only the view's resize knows the real size.
    if (watched == ui->graphicsView_24base && event->type() == QEvent::Resize)
        redrawBasalChart();
    return QFrame::eventFilter(watched, event);
}

bool DataExplor::deletePumpData(const QString &bodyCode)
{
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr("数据删除"), tr("数据删除后不能再恢复......\r\n确定删除机身码:%1所有记录吗？").arg(bodyCode),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No); // Enter alone must not delete a patient's data
    if (answer != QMessageBox::Yes)
        return false;
    if (!deletePump(database, bodyCode)) {
        // All or nothing: the pump is still complete, so the caller must keep listing it.
        QMessageBox::warning(this, tr("数据删除"), tr("删除失败：%1").arg(database.lastError()));
        return false;
    }
    for (QLineEdit *field : {ui->editBcdTime, ui->editBoxVolume, ui->editInfuseMode, ui->edittBaseRate,
                             ui->edittBaseTime, ui->editdayTotled, ui->editmaxBase, ui->editmaxBolus,
                             ui->editmaxDaily, ui->editinsulinCOEF, ui->editBoluslist, ui->editchoCOEF,
                             ui->editTargetBlood})
        field->clear();
    return true;
}
