#include "download.h"

Download::Download(QWidget *parent) : QDialog(parent) {}
QString Download::bodyCode() const { return {}; }
