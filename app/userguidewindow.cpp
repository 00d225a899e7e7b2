#include "userguidewindow.h"

#include "headinganchors.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

const QString UserGuideWindow::guideSource = QStringLiteral("qrc:/guide/user-guide.md");

namespace {
// Wide enough for the report picture and the error table without a horizontal scroll bar.
constexpr int initialWidth = 900;
constexpr int initialHeight = 700;
// The screenshots are wider than the window; shown at this width they stay readable.
constexpr int pictureWidth = 820;

// Shrinks every picture wider than pictureWidth, keeping its proportions.
void fitPictures(QTextDocument *document)
{
    struct Picture {
        int position;
        QTextImageFormat format;
    };
    QList<Picture> pictures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (const QTextImageFormat format = fragment.fragment().charFormat().toImageFormat(); format.isValid())
                pictures.append({fragment.fragment().position(), format});
    for (Picture &picture : pictures) {
        const QUrl url = QUrl(UserGuideWindow::guideSource).resolved(QUrl(picture.format.name()));
        const QImage image(QLatin1Char(':') + url.path());
        if (image.isNull() || image.width() <= pictureWidth)
            continue;
        picture.format.setWidth(pictureWidth);
        picture.format.setHeight(double(image.height()) * pictureWidth / image.width());
        QTextCursor cursor(document);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor); // a picture is one character
        cursor.setCharFormat(picture.format);
    }
}
} // namespace

UserGuideWindow::UserGuideWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("使用说明"));
    setObjectName(QStringLiteral("userGuideWindow"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("userGuide"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setSource(QUrl(guideSource), QTextDocument::MarkdownResource);
    fitPictures(m_browser->document());
    // Room below the last section, so that its heading too can be brought to the top.
    QTextFrameFormat root = m_browser->document()->rootFrame()->frameFormat();
    root.setBottomMargin(initialHeight);
    m_browser->document()->rootFrame()->setFrameFormat(root);
    // Following a link itself, the browser would load the guide again as another document.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) { showSection(link.fragment()); });
    // A window of its own beside the main one closes as the desktop's other reading windows do.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *closing = new QShortcut(keys, this);
        connect(closing, &QShortcut::activated, this, &QWidget::close);
    }
    resize(initialWidth, initialHeight);
}

void UserGuideWindow::showSection(const QString &anchor)
{
    const QTextBlock heading = headingBlock(m_browser->document(), anchor);
    if (!heading.isValid())
        return;
    const QRectF place = m_browser->document()->documentLayout()->blockBoundingRect(heading);
    m_browser->verticalScrollBar()->setValue(qRound(place.top()));
}
