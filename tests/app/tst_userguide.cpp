#include "headinganchors.h"
#include "userguidewindow.h"

#include <QDir>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

// The guide inside the program: its text, its pictures and its contents links.
class UserGuideTest : public QObject
{
    Q_OBJECT
private slots:
    void anchorsOfHeadings_data();
    void anchorsOfHeadings();
    void guideWithItsPictures();
    void closesByKeyboard_data();
    void closesByKeyboard();
    void contentsLinksReachTheirSections_data();
    void contentsLinksReachTheirSections();
};

void UserGuideTest::anchorsOfHeadings_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("anchor");
    QTest::newRow("Chinese") << "下载" << "下载";
    QTest::newRow("slash and space") << "是/否 的含义" << "是否-的含义";
    QTest::newRow("full-width brackets") << "诊所服务器（管理员）" << "诊所服务器管理员";
    QTest::newRow("Latin capitals and dots") << "Ctrl+F. Find" << "ctrlf-find";
}

void UserGuideTest::anchorsOfHeadings()
{
    QFETCH(QString, heading);
    QFETCH(QString, anchor);
    QCOMPARE(headingAnchor(heading), anchor);
}

void UserGuideTest::guideWithItsPictures()
{
    UserGuideWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("使用说明"));
    const QTextDocument *guide = window.browser()->document();
    QCOMPARE(guide->firstBlock().text(), QStringLiteral("胰岛素泵数据下载软件 使用说明"));
    QCOMPARE(guide->firstBlock().blockFormat().headingLevel(), 1);
    // The pictures come from the program itself, not from a file beside it.
    for (const char *picture : {"main-window.png", "report-page1.png"}) {
        const QVariant image = guide->resource(QTextDocument::ImageResource,
                                               QUrl(UserGuideWindow::guideSource).resolved(QUrl(picture)));
        QVERIFY2(!image.value<QImage>().isNull() || !image.value<QPixmap>().isNull()
                     || !image.toByteArray().isEmpty(),
                 picture);
    }
    // The screenshots are shrunk to the window: nothing to scroll sideways.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.browser()->horizontalScrollBar()->maximum(), 0);
}

void UserGuideTest::closesByKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void UserGuideTest::closesByKeyboard()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    UserGuideWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.browser(), Qt::Key(key), modifiers);
    QVERIFY(!window.isVisible());
}

void UserGuideTest::contentsLinksReachTheirSections_data()
{
    QTest::addColumn<QString>("section");
    for (const char *section : {"下载", "是/否 的含义", "查找病人", "记录表", "报告", "参数及单位", "诊所服务器（管理员）",
                                "命令行", "错误信息及处理"})
        QTest::newRow(section) << QString::fromUtf8(section);
}

namespace {
// The cursor inside the link that points to href, null when the document has none.
QTextCursor linkTo(QTextDocument *document, const QString &href)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorHref() == href) {
                QTextCursor cursor(document);
                cursor.setPosition(fragment.fragment().position() + 1);
                return cursor;
            }
    return {};
}
} // namespace

// A click on a contents entry shows its section at the top of the window.
void UserGuideTest::contentsLinksReachTheirSections()
{
    QFETCH(QString, section);
    UserGuideWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTextBrowser *browser = window.browser();
    const QTextCursor link = linkTo(browser->document(), QStringLiteral("#") + headingAnchor(section));
    QVERIFY(!link.isNull());
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(link).center());
    QTRY_VERIFY(browser->verticalScrollBar()->value() > 0);
    const QTextBlock top = browser->cursorForPosition(QPoint(browser->viewport()->width() / 2, 5)).block();
    QVERIFY2(top.text() == section || top.next().text() == section, qPrintable(top.text()));
    QCOMPARE(browser->document()->firstBlock().text(), QStringLiteral("胰岛素泵数据下载软件 使用说明")); // not reloaded

    if (section == QStringLiteral("错误信息及处理") || section == QStringLiteral("下载")) {
        // Pictures to look at: the guide at its start and at the error messages.
        const QString screens = QStringLiteral(SCREENS_DIR);
        QDir().mkpath(screens);
        if (section == QStringLiteral("下载"))
            browser->verticalScrollBar()->setValue(0);
        window.grab().save(screens + (section == QStringLiteral("下载") ? "/guide-start.png" : "/guide-errors.png"));
    }
}

QTEST_MAIN(UserGuideTest)
#include "tst_userguide.moc"
