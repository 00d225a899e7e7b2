#pragma once

#include "downloadlog.h"
#include "pumpdatabase.h"

#include <QDialog>
#include <memory>

class PumpStore;

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The download log of one pump, or of every download: each attempt with its bytes, which can be
// written to a file or saved again as a download.
class DownloadHistoryDialog : public QDialog
{
    Q_OBJECT
public:
    // bodyCode: the pump shown first; empty shows every download.
    DownloadHistoryDialog(std::shared_ptr<PumpStore> store, const QString &bodyCode, QWidget *parent = nullptr);

signals:
    // A row was saved again; the pump's rows have changed.
    void reimported(const QString &bodyCode);

public slots:
    void exportRawBytes();
    void reimport();

private:
    void reload();
    void updateButtons();
    // The chosen row, or nullptr.
    const DownloadLog::Entry *chosen() const;
    // Its stored bytes; says why when they cannot be read.
    bool chosenBytes(QByteArray *bytes);

    QString m_bodyCode;
    QCheckBox *m_all;
    QTableWidget *m_table;
    QPushButton *m_export;
    QPushButton *m_reimport;
    QLabel *m_status;
    QList<DownloadLog::Entry> m_entries;
    PumpDatabase m_database;
};
