#include "columnwidth.h"

#include <QList>
#include <QStringTokenizer>

#include <algorithm>

namespace ColumnWidth {

namespace {

struct WideRange {
    char32_t first;
    char32_t last;
};

// The East Asian wide and full-width blocks.
constexpr WideRange wideRanges[] = {
    {0x1100, 0x115F},   // Hangul leading consonants
    {0x2E80, 0x303E},   // CJK radicals, symbols and punctuation
    {0x3041, 0x33FF},   // kana, bopomofo, CJK compatibility
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE30, 0xFE4F},   // CJK compatibility forms
    {0xFF00, 0xFF60},   // full-width forms
    {0xFFE0, 0xFFE6},   // full-width signs
    {0x20000, 0x3FFFD}, // CJK extensions B onwards
};

constexpr int wideCharacter = 2;
constexpr int narrowCharacter = 1;

bool isWide(char32_t c)
{
    return std::any_of(std::begin(wideRanges), std::end(wideRanges),
                       [c](const WideRange &range) { return c >= range.first && c <= range.last; });
}

int lineWidth(QStringView line)
{
    int width = 0;
    for (const char32_t c : line.toUcs4())
        width += isWide(c) ? wideCharacter : narrowCharacter;
    return width;
}

} // namespace

int textWidth(const QString &text)
{
    int widest = 0;
    for (const QStringView line : QStringTokenizer(text, QLatin1Char('\n')))
        widest = std::max(widest, lineWidth(line));
    return widest;
}

int columnWidth(int widestText)
{
    return std::min(widestText + padding, maxWidth);
}

} // namespace ColumnWidth
