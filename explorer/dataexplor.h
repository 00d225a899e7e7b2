#pragma once

#include "basalchartpicture.h"
#include "pumpdatabase.h"
#include "recordrows.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QVariantList>

#include <optional>

#include <utility>
#include <memory>

class PumpStore;

class DayFilterBar;
struct LastChanges;
class QDate;
class QGraphicsScene;
class QLineEdit;
class RecordTable;
class RecordRowsModel;
class QTableView;

namespace Ui {
class DataExplor;
}

// The central panel: one pump's parameters, its four record tables and its basal-rate chart.
// It keeps no current pump; the main window names the pump on every refresh.
class DataExplor : public QFrame
{
    Q_OBJECT
public:
    explicit DataExplor(std::shared_ptr<PumpStore> store, QWidget *parent = nullptr);
    ~DataExplor() override;

    // The six refreshes in their fixed order: record tables, parameters, then the chart. Another
    // pump's tables show all their days.
    void showPump(const QString &bodyCode);

    // The four record tables show only the records of day, under a bar that shows them all again.
    void showDay(const QDate &day);
    void showAllDays();

    void refreshBolusRecords(const QString &bodyCode);
    void refreshDailyTotals(const QString &bodyCode);
    void refreshPrimingRecords(const QString &bodyCode);
    void refreshAlarmRecords(const QString &bodyCode);
    void refreshParameters(const QString &bodyCode);
    void refreshBasalRates(const QString &bodyCode);

    // Asks, then deletes every row of the pump; true only when the rows are gone.
    bool deletePumpData(const QString &bodyCode);

    // Rebuilds the chart at the view's current size.
    void redrawBasalChart();

    // The four record tables in reading order: left, then right, top row first.
    QList<QTableView *> recordViewsInTabOrder() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshTable(RecordRowsModel *model, QTableView *view, const QString &bodyCode);
    void showTable(RecordRowsModel *model, QTableView *view, RecordRows rows);
    void showParameters(const std::optional<QVariantList> &row);
    // read: whether the rates could be read (a failed read keeps those shown).
    void showBasalRates(bool read, const std::optional<QVariantList> &row);
    // The parameter fields with the column each shows.
    QList<std::pair<QLineEdit *, int>> parameterFields() const;
    // Marks the fields and basal periods that differ from the pump's previous download.
    void markChanges(const LastChanges &last);
    void drawBasalGrid(int width, int height);
    void setUpChartView();
    void setUpKeyboardAndTables();

    QGraphicsScene *scene;
    Ui::DataExplor *ui;
    QPixmap chartPixmap;
    BasalChartPicture chartPicture;
    PumpDatabase database;
    RecordRowsModel *alarmModel;
    RecordRowsModel *primingModel;
    RecordRowsModel *bolusModel;
    RecordRowsModel *dailyTotalModel;
    QList<float> basalRates;
    QHash<int, QString> previousBasalRates; // by period, only those that changed
    QHash<QTableView *, RecordTable *> recordTables;
    DayFilterBar *dayFilter;
};
