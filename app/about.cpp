/*
 * Builds the dialog's widgets from the generated form and frees them.
 */
#include "about.h"

#include "ui_about.h"

About::About(QWidget *parent) : QDialog(parent), ui(new Ui::About)
{
    ui->setupUi(this);
}

About::~About()
{
    delete ui;
}
