#include "serialerrortext.h"

QString serialErrorText(QSerialPort::SerialPortError error, const QString &qtText)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("找不到该串口，请检查串口选择和连线");
    case QSerialPort::PermissionError:
        // On Linux a port that another program holds reports this too, through its lock file.
        return QStringLiteral("无法使用该串口：它可能已被其他程序占用，或当前用户没有权限（Linux 下请把用户加入 dialout 组）");
    case QSerialPort::OpenError:
        return QStringLiteral("该串口已经打开");
    default:
        return QStringLiteral("无法打开（%1）").arg(qtText);
    }
}
