#include "elidedlabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace {
// However long the text, the label asks for no more room than this many Chinese characters,
// leaving the rest of its line to others (the status bar's messages), and shrinks no further than
// this many. Measured on a Chinese character: a CJK font's average width is that of no real one.
constexpr int widestCharacters = 36;
constexpr int narrowestCharacters = 6;
const QString measuredCharacter = QStringLiteral("数");
} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    setToolTip(text);
    updateGeometry();
    showElided();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin();
    const int wanted = qMin(metrics.horizontalAdvance(m_fullText), widestCharacters * metrics.horizontalAdvance(measuredCharacter));
    return {wanted + margins, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int narrowest = qMin(metrics.horizontalAdvance(m_fullText), narrowestCharacters * metrics.horizontalAdvance(measuredCharacter));
    return {narrowest, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showElided();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // Another font (the window's, once polished) takes another room for the same text.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        showElided();
    }
}

void ElidedLabel::showElided()
{
    const int room = contentsRect().width() - 2 * margin();
    // elidedText() shortens a text that just fits, measured as sizeHint() measures it.
    const QFontMetrics metrics = fontMetrics();
    setText(metrics.horizontalAdvance(m_fullText) <= room ? m_fullText
                                                          : metrics.elidedText(m_fullText, Qt::ElideMiddle, room));
}
