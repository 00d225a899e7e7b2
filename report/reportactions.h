#pragma once

#include "pumpreportdata.h"
#include "rangerequest.h"

#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QMenu;
class QPrinter;
class QToolBar;
class QWidget;

// The report's menu entries and tool-bar button for the pump chosen in the selector: preview,
// print, PDF export and the export of the tables as a workbook or CSV files. They are put into the window's menu before the given action, after
// a separator, and the button at the end of the tool bar; all are disabled while no pump is chosen.
class ReportActions : public QObject
{
    Q_OBJECT
public:
    ReportActions(QWidget *window, QMenu *menu, QAction *before, QToolBar *toolBar, QComboBox *selector);

    // Where the range asked for a report starts from (the 概览 tab's choice); 最近14天 without.
    void setRangeSource(const std::function<RangeRequest()> &source);

public slots:
    void preview();
    void print();
    void exportPdf();
    // Asks for a workbook (.xlsx) or the CSV files, then writes the chosen one.
    void exportCsv();

private:
    void updateEnabled();
    // Reads the chosen pump; says why to the user when it cannot.
    bool load(PumpReportData *data);
    // Asks for the report's range; none when the user cancels.
    std::optional<RangeRequest> askRange(const PumpReportData &data);
    bool confirmOverwrite(const QStringList &existing);
    void exportWorkbook(const PumpReportData &data);
    void exportCsvFiles(const PumpReportData &data);
    void warn(const QString &title, const QString &text);
    // A finished export in the window's status bar, naming what was written, with a button that
    // opens its folder.
    void announce(const QString &message, const QString &folder);

    QWidget *m_window;
    QComboBox *m_selector;
    std::function<RangeRequest()> m_rangeSource;
    QAction *m_preview;
    QAction *m_print;
    QAction *m_pdf;
    QAction *m_csv;
};
