#include "dataexplor.h"

#include "basalchartgeometry.h"
#include "basalchartpicture.h"
#include "basalrates.h"
#include "cachedsizedelegate.h"
#include "columnunits.h"
#include "dayfilterbar.h"
#include "labelfit.h"
#include "lastchanges.h"
#include "parametertext.h"
#include "pumpcolumns.h"
#include "pumpremoval.h"
#include "pumptables.h"
#include "recordrowsmodel.h"
#include "recordrowsread.h"
#include "recordtable.h"
#include "removalquestion.h"
#include "shownpumpread.h"
#include "storedsettings.h"
#include "storethread.h"
#include "ui_dataexplor.h"
#include "pumpstore.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QMessageBox>

#include <memory>

namespace {
const QString changedFieldStyle = QStringLiteral("QLineEdit { background-color: #ffd966; }");
const QColor changedBarColor(0xe0, 0x70, 0x00);
constexpr qreal changedDotSize = 6;
// Rows measured when a record table's columns are fitted to their contents: a few screens. A
// column's texts share one format (dates, times, amounts, alarm names), so more rows rarely widen
// it, while each measured cell costs about as much as reading it.
constexpr int sizedRows = 64;
const QString previousValueTip = QStringLiteral("上次：%1");
const QColor beyondMarkColor(0xd0, 0x00, 0x00);
constexpr qreal beyondMarkSize = 8;
const QString beyondTip = QStringLiteral("超出图表上沿，图中未画全");

// An empty previous text unmarks the field.
const QString clockOffFieldStyle = QStringLiteral("QLineEdit { background: #ffd6d6; color: #a00000; }");

void markField(QLineEdit *field, const QString &previous)
{
    field->setStyleSheet(previous.isEmpty() ? QString() : changedFieldStyle);
    field->setToolTip(previous.isEmpty() ? QString() : previousValueTip.arg(previous));
}
} // namespace

DataExplor::DataExplor(std::shared_ptr<PumpStore> store, QWidget *parent)
    : QFrame(parent), ui(new Ui::DataExplor), database(std::move(store)), dayFilter(new DayFilterBar)
{
    ui->setupUi(this);
    // Between the parameters and the record tables, the form's row left free for it.
    ui->gridLayout_8->addWidget(dayFilter, 1, 0, 1, 2);
    connect(dayFilter, &DayFilterBar::showAllWanted, this, &DataExplor::showAllDays);
    database.open();

    // A double click must not start editing: the cached edits are never stored anyway.
    for (QTableView *view : {ui->tableView_alarm, ui->tableView_gased, ui->tableView_dayTotled,
                             ui->tableView_beforeDinnerInfusion}) {
        view->setEditTriggers(QAbstractItemView::EditKeyPressed);
        view->setItemDelegate(new CachedSizeDelegate(view));
    }

    alarmModel = new RecordRowsModel(PumpTables::alarmRecords, this);
    primingModel = new RecordRowsModel(PumpTables::primingRecords, this);
    bolusModel = new RecordRowsModel(PumpTables::bolusRecords, this);
    dailyTotalModel = new RecordRowsModel(PumpTables::dailyTotalRecords, this);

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
    // At most 49 items (grid, 24 bars, a dot per changed period): a linear search beats keeping an
    // index up to date.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    view->setScene(scene);
    view->installEventFilter(this);
}

void DataExplor::refreshTable(RecordRowsModel *model, QTableView *view, const QString &bodyCode)
{
    // Read whole, so that no statement stays open with the file's read lock, which would make
    // every other instance's writes wait and fail. A failed read shows no rows.
    RecordRows rows;
    readRecordRows(database, model->tableName(), bodyCode, &rows);
    showTable(model, view, std::move(rows));
}

void DataExplor::showTable(RecordRowsModel *model, QTableView *view, RecordRows rows)
{
    model->setRows(std::move(rows));
    view->setModel(recordTables.value(view)->sorted());
    view->setColumnHidden(RecordColumn::BodyCode, true);
    // Sized from the header and a sample of rows: measuring every row of a long history costs
    // more than reading it. A column's fit counts the rows of the horizontal header's precision.
    view->horizontalHeader()->setResizeContentsPrecision(sizedRows);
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
    showAllDays();
    const QList<std::pair<RecordRowsModel *, QTableView *>> tables{
        {bolusModel, ui->tableView_beforeDinnerInfusion},
        {dailyTotalModel, ui->tableView_dayTotled},
        {primingModel, ui->tableView_gased},
        {alarmModel, ui->tableView_alarm}};
    QStringList names;
    for (const auto &[model, view] : tables)
        names << model->tableName();
    // Everything at once: over a distant server each read is a round trip.
    ShownPumpRows shown;
    readShownPump(database, bodyCode, names, LastChanges::consideredDownloads, &shown);
    for (const auto &[model, view] : tables)
        showTable(model, view, std::move(shown.records[model->tableName()]));
    if (shown.parametersRead)
        showParameters(shown.parameters);
    LastChanges last;
    QString error;
    // The panel has nowhere to say why; "与上次下载比较..." does. Without a comparison nothing is marked.
    if (!shown.downloadsRead || !lastChangesOf(shown.savedDownloads, bodyCode, &last, &error))
        last = LastChanges();
    markChanges(last);
    showBasalRates(shown.basalRatesRead, shown.basalRates);
}

void DataExplor::showDay(const QDate &day)
{
    for (RecordTable *table : std::as_const(recordTables))
        table->showDay(day);
    dayFilter->showDay(day);
}

void DataExplor::showAllDays()
{
    showDay(QDate());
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
    std::optional<QVariantList> row;
    if (readStoredParameters(database, bodyCode, &row))
        showParameters(row);
}

void DataExplor::showParameters(const std::optional<QVariantList> &row)
{
    // Without a row the fields keep what they show.
    if (!row)
        return;
    for (const auto &[field, column] : parameterFields())
        field->setText(shownParameterText(column, row->value(column).toString()));
}

QList<std::pair<QLineEdit *, int>> DataExplor::parameterFields() const
{
    using namespace ParameterColumn;
    return {{ui->editBcdTime, SystemTime},       {ui->editBoxVolume, BoxVolume},   {ui->editInfuseMode, InfuseMode},
            {ui->edittBaseRate, TempBasalPercent}, {ui->edittBaseTime, TempBasalMinutes},
            {ui->editdayTotled, DayInfused},     {ui->editmaxBase, MaxBasal},      {ui->editmaxBolus, MaxBolus},
            {ui->editmaxDaily, MaxDaily},        {ui->editinsulinCOEF, InsulinCoef}, {ui->editBoluslist, BolusSetting},
            {ui->editchoCOEF, ChoCoef},          {ui->editTargetBlood, TargetBlood}};
}

void DataExplor::markChanges(const LastChanges &last)
{
    QHash<int, QString> previousParameters;
    for (const ValueChange &change : last.changes.parameters)
        previousParameters.insert(change.column, change.previous);
    for (const auto &[field, column] : parameterFields())
        markField(field, previousParameters.contains(column)
                             ? shownParameterText(column, previousParameters.value(column))
                             : QString());
    // The clock's warning outranks a changed time: the clock always moves between downloads.
    if (!last.clockWarning.isEmpty()) {
        ui->editBcdTime->setStyleSheet(clockOffFieldStyle);
        ui->editBcdTime->setToolTip(last.clockWarning);
    }
    previousBasalRates.clear();
    for (const ValueChange &change : last.changes.basalPeriods)
        previousBasalRates.insert(change.column - BasalColumn::FirstPeriod, change.previous);
}

void DataExplor::refreshBasalRates(const QString &bodyCode)
{
    std::optional<QVariantList> row;
    const bool read = readStoredBasalRates(database, bodyCode, &row);
    showBasalRates(read, row);
}

void DataExplor::showBasalRates(bool read, const std::optional<QVariantList> &row)
{
    // A failed select keeps the rates shown before.
    if (read) {
        basalRates.clear();
        if (row)
            basalRates = basalRatesOf(*row);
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
        for (int period = 0; period < BasalChart::periods; ++period) {
            const float rate = basalRates.at(period);
            const bool changed = previousBasalRates.contains(period);
            const QColor color = changed ? changedBarColor : QColor(Qt::black);
            const QRectF rect = BasalChart::barRect(period, rate, width, height);
            QGraphicsRectItem *bar = scene->addRect(rect, QPen(color, 1), QBrush(color));
            QString tip = BasalChart::barToolTip(period, rate);
            if (changed) {
                tip += QLatin1Char('\n')
                       + previousValueTip.arg(ColumnUnits::withUnit(previousBasalRates.value(period), ColumnUnits::basalRate));
                // A dot above the bar: a period changed to 0 has no bar to colour.
                const QRectF top = rect.normalized();
                QGraphicsEllipseItem *dot = scene->addEllipse(top.center().x() - changedDotSize / 2,
                                                              top.top() - 2 * changedDotSize, changedDotSize,
                                                              changedDotSize, QPen(color), QBrush(color));
                dot->setToolTip(tip);
            }
            if (BasalChart::leavesPicture(rect)) {
                // The bar is cut by the picture's edge: a mark there says its height is not what it seems.
                tip += QLatin1Char('\n') + beyondTip;
                const qreal centre = rect.center().x();
                QGraphicsPolygonItem *mark = scene->addPolygon(
                    QPolygonF{{centre - beyondMarkSize, beyondMarkSize}, {centre + beyondMarkSize, beyondMarkSize},
                              {centre, 0}},
                    QPen(beyondMarkColor), QBrush(beyondMarkColor));
                mark->setToolTip(tip);
            }
            bar->setToolTip(tip);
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
    if (!confirmRemoval(this, tr("数据删除"),
                        tr("删除后可在“记录查看 → 回收站...”中恢复。\r\n确定删除机身码:%1所有记录吗？").arg(bodyCode)))
        return false;
    const QString failed = tr("删除失败");
    bool deleted = false;
    QString failure;
    // On a thread of its own, so that the window goes on drawing while a server takes its time.
    StoreThread::run(database.sharedStore(), [&](const std::shared_ptr<PumpStore> &work) {
        PumpDatabase db(work);
        db.open();
        deleted = deletePump(db, bodyCode);
        if (!deleted)
            failure = db.failureText(failed);
    });
    if (!deleted) {
        // All or nothing: the pump is still complete, so the caller must keep listing it.
        QMessageBox::warning(this, tr("数据删除"), failure);
        return false;
    }
    for (const auto &[field, column] : parameterFields()) {
        field->clear();
        markField(field, QString());
    }
    return true;
}
