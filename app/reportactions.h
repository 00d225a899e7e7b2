#pragma once

#include "exchangefiles.h"
#include "pumprecords.h"
#include "rangerequest.h"

#include <QObject>

#include <functional>
#include <optional>
#include <memory>

class PumpStore;

class ChosenPump;
class QAction;
class QMenu;
class QPrinter;
class QToolBar;
class QWidget;

// The report's menu entries and tool-bar button for the chosen pump: preview,
// print, PDF export and the export of the tables as a workbook or CSV files. They are put into the window's menu before the given action, after
// a separator, and the button at the end of the tool bar; all are disabled while no pump is chosen.
class ReportActions : public QObject
{
    Q_OBJECT
public:
    ReportActions(std::shared_ptr<PumpStore> store, QWidget *window, QMenu *menu, QAction *before, QToolBar *toolBar, const ChosenPump *chosen);

    // Where the range asked for a report starts from (the 概览 tab's choice); 最近14天 without.
    void setRangeSource(const std::function<RangeRequest()> &source);

public slots:
    void preview();
    void print();
    void exportPdf();
    // Asks for a workbook (.xlsx) or the CSV files, then writes the chosen one.
    void exportCsv();
    // Asks for the range and the file (the folder for Nightscout), writes the pump's records in
    // that format and shows what it carried and what it left out.
    void exportExchange(ExchangeFiles::Format format);

private:
    void updateEnabled();
    // Reads the chosen pump; says why to the user when it cannot.
    bool load(PumpRecords *data);
    // Asks for the report's range; none when the user cancels.
    std::optional<RangeRequest> askRange(const PumpRecords &data);
    // Reads the chosen pump and asks for the range; none when either fails or is cancelled.
    std::optional<RangeRequest> loadWithRange(PumpRecords *data);
    bool confirmOverwrite(const QStringList &existing);
    // Asks for the site and its API secret (kept nowhere) and sends the pump's range there.
    void uploadToNightscout(const PumpRecords &data, const RangeRequest &range);
    void exportWorkbook(const PumpRecords &data);
    void exportCsvFiles(const PumpRecords &data);
    void warn(const QString &title, const QString &text);
    // A finished export in the window's status bar, naming what was written, with a button that
    // opens its folder.
    void announce(const QString &message, const QString &folder);

    QWidget *m_window;
    const ChosenPump *m_chosen;
    std::function<RangeRequest()> m_rangeSource;
    QAction *m_preview;
    QAction *m_print;
    QAction *m_pdf;
    QAction *m_csv;
    QList<QAction *> m_exchange;
    std::shared_ptr<PumpStore> m_store;
};
