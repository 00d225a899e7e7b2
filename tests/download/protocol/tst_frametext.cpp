/*
 * Checks the functions that turn decoded values into display text: bcdText for single bytes,
 * numberText and basalText for floats, modeText and alarmText for names. Each test reads one input
 * and its expected text from its data rows. Values out of range are never hidden: they show up as
 * hex letters or inside an unknown-mode or unknown-alarm text.
 */
#include "frametext.h"

#include <QtTest>

class FrameTextTest : public QObject
{
    Q_OBJECT
private slots:
    void bcd_data();
    void bcd();
    void number_data();
    void number();
    void basal_data();
    void basal();
    void names_data();
    void names();
};

void FrameTextTest::bcd_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0x00 << "00";
    QTest::newRow("one digit gets a zero") << 0x07 << "07";
    QTest::newRow("two digits") << 0x23 << "23";
    // The byte is written as two lower-case hex digits without checking that it is BCD, so bad
    // clock bytes stay visible.
    QTest::newRow("invalid nibble as letter") << 0x3A << "3a";
    QTest::newRow("clock byte 5a kept") << 0x5A << "5a";
    QTest::newRow("ff") << 0xFF << "ff";
}

void FrameTextTest::bcd()
{
    QFETCH(int, byte);
    QFETCH(QString, text);
    QCOMPARE(bcdText(quint8(byte)), text);
}

void FrameTextTest::number_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 12.0f << "12";
    QTest::newRow("tenths") << 12.5f << "12.5";
    QTest::newRow("below one") << 0.3f << "0.3";
    QTest::newRow("largest tenths") << 6553.5f << "6553.5";
    QTest::newRow("largest word") << 65535.0f << "65535";
    // 0.1 has no exact float, so the text must be rounded to the short form instead of showing the
    // stray digits.
    QTest::newRow("from raw 1 / 10") << 1.0f / 10.0f << "0.1";
    QTest::newRow("from raw 10000 / 10") << 10000.0f / 10.0f << "1000";
    QTest::newRow("zero") << 0.0f << "0";
}

void FrameTextTest::number()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(numberText(value), text);
}

void FrameTextTest::basal_data()
{
    QTest::addColumn<float>("rate");
    QTest::addColumn<QString>("text");
    // Unlike numberText, which writes 12 for 12.0, a basal rate keeps one decimal.
    QTest::newRow("whole keeps .0") << 1.0f << "1.0";
    QTest::newRow("zero") << 0.0f << "0.0";
    QTest::newRow("tenths") << 1.5f << "1.5";
    QTest::newRow("largest byte") << 25.5f << "25.5";
    // The float nearest 0.7 lies slightly below it, so cutting off after one decimal would give
    // 0.6.
    QTest::newRow("raw 7 / 10") << 7.0f / 10.0f << "0.7";
}

void FrameTextTest::basal()
{
    QFETCH(float, rate);
    QFETCH(QString, text);
    QCOMPARE(basalText(rate), text);
}

void FrameTextTest::names_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("mode 0") << "mode" << "0" << "A0 模式";
    QTest::newRow("mode 2") << "mode" << "2" << "B0 模式";
    QTest::newRow("mode 3") << "mode" << "3" << "B1 模式";
    QTest::newRow("mode 4 kept with its number") << "mode" << "4" << "未知模式（4）";
    QTest::newRow("mode 255 kept with its number") << "mode" << "255" << "未知模式（255）";
    QTest::newRow("alarm 0") << "alarm" << "0" << "系统错误";
    QTest::newRow("alarm 3") << "alarm" << "3" << "无药量报警";
    QTest::newRow("alarm 5") << "alarm" << "5" << "输注组件错误";
    QTest::newRow("alarm 6 kept with its code") << "alarm" << "6" << "未知报警（代码6）";
    QTest::newRow("alarm a kept with its code") << "alarm" << "a" << "未知报警（代码a）";
    QTest::newRow("alarm ff kept with its code") << "alarm" << "ff" << "未知报警（代码ff）";
    // The code is hex text and has to match as a whole; looking at its first character alone would
    // name alarm 1.
    QTest::newRow("alarm 10 is not 1") << "alarm" << "10" << "未知报警（代码10）";
}

void FrameTextTest::names()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(QString, text);
    // The mode arrives as a number and the alarm as text. Any kind other than mode goes to
    // alarmText, so a misspelt row would test the wrong function.
    QCOMPARE(kind == "mode" ? modeText(input.toInt()) : alarmText(input), text);
}

QTEST_APPLESS_MAIN(FrameTextTest)
#include "tst_frametext.moc"
