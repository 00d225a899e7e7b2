#include "standinfont.h"

#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QList>
#include <QtEndian>

namespace {

// TrueType's layout: a collection header, then per face a table directory of 16-byte entries.
constexpr char collectionTag[] = "ttcf";
constexpr int collectionFirstFace = 12;
constexpr int directoryHeaderSize = 12;
constexpr int directoryEntrySize = 16;
constexpr int tableAlignment = 4;
constexpr quint32 nameTag = 0x6e616d65; // 'name'
// The names a face is looked up by: family, style, full name, PostScript name.
constexpr quint16 familyNameId = 1;
constexpr quint16 styleNameId = 2;
constexpr quint16 fullNameId = 4;
constexpr quint16 postScriptNameId = 6;
// Windows platform, Unicode BMP, US English: the record every reader looks for first.
constexpr quint16 windowsPlatform = 3;
constexpr quint16 unicodeBmp = 1;
constexpr quint16 usEnglish = 0x0409;
constexpr int nameHeaderSize = 6;
constexpr int nameRecordSize = 12;

struct Table {
    quint32 tag;
    quint32 checksum;
    QByteArray data;
};

quint32 read32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}
quint16 read16(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}
void append32(QByteArray &bytes, quint32 value)
{
    value = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}
void append16(QByteArray &bytes, quint16 value)
{
    value = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

QByteArray nameTable(const QString &family)
{
    const QList<QPair<quint16, QString>> names = {{familyNameId, family},
                                                  {styleNameId, QStringLiteral("Regular")},
                                                  {fullNameId, family},
                                                  {postScriptNameId, standInPostScriptName(family)}};
    QByteArray strings;
    QByteArray table;
    append16(table, 0);
    append16(table, quint16(names.size()));
    append16(table, quint16(nameHeaderSize + nameRecordSize * names.size()));
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text)
            append16(utf16, c.unicode());
        for (const quint16 field : {windowsPlatform, unicodeBmp, usEnglish, id, quint16(utf16.size()),
                                    quint16(strings.size())})
            append16(table, field);
        strings += utf16;
    }
    return table + strings;
}

// The first face of a font file or collection, its name table replaced.
QByteArray renamedFace(const QByteArray &font, const QString &family)
{
    const qsizetype face = font.startsWith(collectionTag) ? read32(font, collectionFirstFace) : 0;
    const quint32 version = read32(font, face);
    const int count = read16(font, face + 4);
    QList<Table> tables;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = face + directoryHeaderSize + i * directoryEntrySize;
        const quint32 tag = read32(font, entry);
        if (tag == nameTag)
            tables.append({tag, 0, nameTable(family)});
        else
            tables.append({tag, read32(font, entry + 4), font.mid(read32(font, entry + 8), read32(font, entry + 12))});
    }
    // The directory's search fields: the largest power of two not above the table count.
    int power = 0;
    while ((2 << power) <= count)
        ++power;
    QByteArray out;
    append32(out, version);
    append16(out, quint16(count));
    append16(out, quint16((1 << power) * directoryEntrySize));
    append16(out, quint16(power));
    append16(out, quint16(count * directoryEntrySize - (1 << power) * directoryEntrySize));
    qsizetype offset = directoryHeaderSize + count * directoryEntrySize;
    QByteArray body;
    for (const Table &table : tables) {
        append32(out, table.tag);
        append32(out, table.checksum); // no reader checks them
        append32(out, quint32(offset + body.size()));
        append32(out, quint32(table.data.size()));
        body += table.data;
        while (body.size() % tableAlignment)
            body += '\0';
    }
    return out + body;
}

} // namespace

QString standInPostScriptName(const QString &family)
{
    return QString(family).remove(QLatin1Char(' '));
}

int addStandInFont(const QString &family)
{
    QFile source(QStringLiteral(STANDIN_SOURCE_FONT));
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning() << "stand-in font: cannot read" << source.fileName() << "(fonts-wqy-microhei)";
        return -1;
    }
    const int id = QFontDatabase::addApplicationFontFromData(renamedFace(source.readAll(), family));
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(family)) {
        qWarning() << "stand-in font: not taken as" << family << QFontDatabase::applicationFontFamilies(id);
        return -1;
    }
    return id;
}
