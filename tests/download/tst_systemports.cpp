#include "download.h"
#include "downloadform.h"
#include "portlist.h"
#include "teststore.h"

#include <QComboBox>
#include <QSettings>
#include <QtTest>

// Defines the Ports class GUID here.
#include <initguid.h>
#include <windows.h>
#include <devguid.h>
#include <setupapi.h>

namespace {

// Where Windows names serial ports that no device of the Ports class describes.
const QString serialComm = QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM");
const QString serialCommValue = QStringLiteral("PumpDownloadTest");

// A serial port the system knows while it lives: a device of the Ports class with its
// description, as a USB adapter's driver installs it, or a name in SERIALCOMM alone.
class SystemPort
{
public:
    SystemPort(const QString &name, const QString &description)
    {
        if (description.isEmpty()) {
            QSettings ports(serialComm, QSettings::NativeFormat);
            ports.setValue(serialCommValue, name);
            ports.sync();
            m_ok = ports.status() == QSettings::NoError;
            return;
        }
        m_devices = SetupDiCreateDeviceInfoList(&GUID_DEVCLASS_PORTS, nullptr);
        m_device.cbSize = sizeof m_device;
        const std::wstring text = description.toStdWString();
        const std::wstring port = name.toStdWString();
        m_ok = m_devices != INVALID_HANDLE_VALUE
            && SetupDiCreateDeviceInfoW(m_devices, L"PUMPDOWNLOADTEST", &GUID_DEVCLASS_PORTS, text.c_str(), nullptr,
                                        DICD_GENERATE_ID, &m_device)
            && SetupDiRegisterDeviceInfo(m_devices, &m_device, 0, nullptr, nullptr, nullptr)
            && SetupDiSetDeviceRegistryPropertyW(m_devices, &m_device, SPDRP_DEVICEDESC,
                                                 reinterpret_cast<const BYTE *>(text.c_str()),
                                                 DWORD((text.size() + 1) * sizeof(wchar_t)));
        const HKEY key = m_ok ? SetupDiCreateDevRegKeyW(m_devices, &m_device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, nullptr,
                                                        nullptr)
                              : HKEY(INVALID_HANDLE_VALUE);
        m_ok = key != INVALID_HANDLE_VALUE
            && RegSetValueExW(key, L"PortName", 0, REG_SZ, reinterpret_cast<const BYTE *>(port.c_str()),
                              DWORD((port.size() + 1) * sizeof(wchar_t)))
                == ERROR_SUCCESS;
        if (key != INVALID_HANDLE_VALUE)
            RegCloseKey(key);
    }
    ~SystemPort()
    {
        if (m_devices == INVALID_HANDLE_VALUE) {
            QSettings(serialComm, QSettings::NativeFormat).remove(serialCommValue);
            return;
        }
        SetupDiRemoveDevice(m_devices, &m_device);
        SetupDiDestroyDeviceInfoList(m_devices);
    }
    SystemPort(const SystemPort &) = delete;
    SystemPort &operator=(const SystemPort &) = delete;
    bool ok() const { return m_ok; }

private:
    HDEVINFO m_devices = INVALID_HANDLE_VALUE;
    SP_DEVINFO_DATA m_device{};
    bool m_ok = false;
};

} // namespace

// The download dialog's port list on Windows: COM1 to COM16, then every other port the system
// knows, each once, by its name ("COM18", not the device path "\\.\COM18") and with the
// system's description of its device when there is one.
class SystemPortsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listed_data();
    void listed();
};

void SystemPortsTest::initTestCase()
{
    // No remembered port of another run comes first.
    QCoreApplication::setOrganizationName(QStringLiteral("PumpDownloadTest"));
    QCoreApplication::setApplicationName(QStringLiteral("systemports"));
}

void SystemPortsTest::listed_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("row"); // where its label stands; -1: after the standard names
    QTest::newRow("a standard port's adapter") << "COM5" << "USB-SERIAL CH340" << 4;
    QTest::newRow("an adapter beyond COM16") << "COM18" << "USB-SERIAL CH340" << -1;
    QTest::newRow("beyond COM16, named alone") << "COM17" << "" << -1;
}

void SystemPortsTest::listed()
{
    QFETCH(QString, port);
    QFETCH(QString, description);
    QFETCH(int, row);
    const SystemPort system(port, description);
    QVERIFY2(system.ok(), "the port cannot be made known to the system");
    TestStore store;
    Download dialog(TestStore::store());
    const QComboBox *list = DownloadForm(dialog).port;
    QStringList labels;
    for (int i = 0; i < list->count(); ++i)
        labels << list->itemText(i);
    const QString label = portLabel(port, description);
    QCOMPARE(labels.count(label), 1);
    QCOMPARE(labels.indexOf(label) >= standardPortNames().size(), row < 0);
    if (row >= 0)
        QCOMPARE(labels.indexOf(label), row);
    QStringList names;
    for (const QString &shown : labels)
        names << portFromLabel(shown);
    QCOMPARE(names.mid(0, standardPortNames().size()), standardPortNames());
    QCOMPARE(names.count(port), 1);
    QVERIFY2(names.filter(QStringLiteral("\\\\.\\")).isEmpty(), qPrintable(labels.join(' ')));
}

QTEST_MAIN(SystemPortsTest)
#include "tst_systemports.moc"
