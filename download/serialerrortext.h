#pragma once

#include <QSerialPort>
#include <QString>

// Why a port could not be opened, in Chinese with what to do next; qtText is the serial
// library's own words, kept for the cases without a sentence of ours.
QString serialErrorText(QSerialPort::SerialPortError error, const QString &qtText);
