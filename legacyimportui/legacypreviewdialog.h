#pragma once

#include "legacypreview.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

// Every pump of an older Access file before anything is written: user, 下载时间, records per table
// and what the import would do with it; 导入 or 取消.
class LegacyPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    LegacyPreviewDialog(const LegacyPreview &preview, const QString &accessFile, const QString &database,
                        QWidget *parent = nullptr);

private:
    void fillTable(const LegacyPreview &preview);
    QTableWidget *m_table = nullptr;
};
