#include "registpump.h"

RegistPump::RegistPump(QWidget *parent) : QDialog(parent) {}
void RegistPump::loadPump(const QString &) {}
