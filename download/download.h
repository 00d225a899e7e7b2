#pragma once

#include <QDialog>

// Placeholder until the download dialog lands.
class Download : public QDialog
{
    Q_OBJECT
public:
    explicit Download(QWidget *parent = nullptr);
    QString bodyCode() const;
};
