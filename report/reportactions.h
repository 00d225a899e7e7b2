#pragma once

#include "pumpreportdata.h"

#include <QObject>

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
    bool confirmOverwrite(const QStringList &existing);
    void exportWorkbook(const PumpReportData &data);
    void exportCsvFiles(const PumpReportData &data);
    void warn(const QString &title, const QString &text);

    QWidget *m_window;
    QComboBox *m_selector;
    QAction *m_preview;
    QAction *m_print;
    QAction *m_pdf;
    QAction *m_csv;
};
