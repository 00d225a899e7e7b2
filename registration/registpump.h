#pragma once

#include <QDialog>

// Placeholder until the registration dialog lands.
class RegistPump : public QDialog
{
    Q_OBJECT
public:
    explicit RegistPump(QWidget *parent = nullptr);
    void loadPump(const QString &bodyCode);
};
