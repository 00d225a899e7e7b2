#include "copyfilechecker.h"

#include "copiedvalue.h"
#include "copysource.h"
#include "downloadlog.h"
#include "pumptables.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using StoreCopy::CopiedTable;
using StoreCopy::CopySource;

namespace {

// What one row may hold in a column; Oversized is just past the column's bound.
enum ValueKind : quint8 { Null, Integer, Real, Text, Blob, Oversized, ValueKinds };

constexpr int maxRows = 16;
// Used as a modulus, so lengths run from 0 to 7.
constexpr int maxShortLength = 8;
// So few codes that rows come to share them, which gives a code several rows whose order can be
// checked.
const QStringList bodyCodes{QStringLiteral("a"), QStringLiteral("b"), QString()};
// SQLite converts values by the declared type: the text "9" put into an INTEGER column is stored
// as the integer 9. The empty entry declares a column without a type.
const QStringList declaredTypes{QStringLiteral("TEXT"), QStringLiteral("INTEGER"), QStringLiteral("BLOB"), QString()};
// A name that turns text around, a control character, plain text.
const QList<char16_t> textChars{u'x', u'张', 0x202E, 0x0001, u' ', u'9'};

// Hands out the input byte by byte. Once it runs dry it keeps giving 0, so an input of any length
// describes a file. It holds a view, and the bytes must outlive it.
class Input
{
public:
    explicit Input(QByteArrayView bytes) : m_bytes(bytes) {}
    quint8 next() { return m_at < m_bytes.size() ? quint8(m_bytes.at(m_at++)) : 0; }
    bool atEnd() const { return m_at >= m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

QList<CopiedTable> allTables()
{
    // The pump tables come first and the log tables after them; the input's first byte and the
    // seeds' table numbers index this joined list.
    return StoreCopy::pumpTables() + StoreCopy::logTables();
}

// Takes one byte for the length and one for each character: 2, 0, 1 gives "x张".
QString shortText(Input &input)
{
    QString text;
    for (int i = input.next() % maxShortLength; i > 0; --i)
        text += QChar(textChars.at(input.next() % textChars.size()));
    return text;
}

// The first byte picks the kind of value, whatever the column expects, so mismatches reach the
// reader. Text for a body code comes from the short list of codes; the other kinds can land in
// that column too.
QVariant valueOf(Input &input, CopiedValue::Kind kind, bool bodyCode)
{
    const int chosen = input.next() % ValueKinds;
    if (bodyCode && chosen == Text)
        return bodyCodes.at(input.next() % bodyCodes.size());
    switch (chosen) {
    case Null: return QVariant();
    // Read as signed, so 0xFF gives -1 and negative numbers occur.
    case Integer: return qlonglong(qint8(input.next()));
    // Quarters are exact in binary: 6 becomes 1.5, while 4 becomes 1.0, a real with a whole value.
    case Real: return double(qint8(input.next())) / 4;
    case Text: return shortText(input);
    case Blob: return QByteArray(input.next() % maxShortLength, char(input.next()));
    case Oversized:
        // The limit depends on the column's kind: one byte over the kept bytes for a byte column,
        // one over the text bound for the others, where each 'x' takes one byte.
        if (kind == CopiedValue::Kind::Bytes)
            return QByteArray(DownloadLog::keptBytesLimit + 1, '\0');
        return QString(CopiedValue::maxTextBytes + 1, QLatin1Char('x'));
    }
    return {};
}

// Keeps the program's definition of the table beside the columns really written, which can be
// fewer or include the extra one.
struct BuiltTable {
    CopiedTable table;
    QStringList columns; // as the file has them
};

bool buildFile(Input &input, const QString &path, BuiltTable *built, QString *error)
{
    const QList<CopiedTable> tables = allTables();
    built->table = tables.at(input.next() % tables.size());
    const CopiedTable &table = built->table;
    QStringList definitions;
    QList<CopiedValue::Kind> kinds;
    for (const StoreCopy::CopiedColumn &column : table.columns) {
        const quint8 choice = input.next();
        if (choice % 8 == 0)
            continue; // left out now and then
        built->columns << column.name;
        kinds << column.kind;
        definitions << QStringLiteral("\"%1\" %2").arg(column.name, declaredTypes.at((choice / 8) % declaredTypes.size()));
    }
    if (input.next() % 4 == 0) {
        built->columns << QStringLiteral("备注");
        kinds << CopiedValue::Kind::Text;
        definitions << QStringLiteral("\"备注\" TEXT");
    }
    if (definitions.isEmpty()) {
        // SQLite writes no file for a database that never got a table; an empty file is an empty database.
        QFile empty(path);
        if (!empty.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("the test could not build its file: %1").arg(empty.errorString());
            return false;
        }
        return true;
    }
    const QString name = QStringLiteral("build");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QSqlQuery query(db);
        done = db.open() && query.exec(QStringLiteral("create table \"%1\" (%2)").arg(table.name, definitions.join(',')));
        QStringList marks;
        for (qsizetype i = 0; i < built->columns.size(); ++i)
            marks << QStringLiteral("?");
        done = done && query.prepare(QStringLiteral("insert into \"%1\" values (%2)").arg(table.name, marks.join(',')));
        for (int row = 0; done && row < maxRows && !input.atEnd(); ++row) {
            for (qsizetype i = 0; i < built->columns.size(); ++i)
                query.bindValue(int(i), valueOf(input, kinds.at(i), built->columns.at(i) == PumpTables::bodyCodeColumn));
            done = query.exec();
        }
        if (!done)
            *error = QStringLiteral("the test could not build its file: %1").arg(query.lastError().text());
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// The rows the file holds for a code, by storage class and value, read past the copy's reader.
QList<QList<QPair<QString, QVariant>>> heldRows(const QString &path, const CopiedTable &table, const QString &code)
{
    QList<QList<QPair<QString, QVariant>>> rows;
    const QString name = QStringLiteral("held");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QStringList selected;
        // Two result columns for each table column: the storage class at 2 * i and the value at 2
        // * i + 1.
        for (const StoreCopy::CopiedColumn &column : table.columns)
            selected << QStringLiteral("typeof(\"%1\"), \"%1\"").arg(column.name);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("select %1 from \"%2\" where 机身码 = ? order by rowid").arg(selected.join(','), table.name));
        // A null QString would be bound as NULL, and a comparison with NULL matches no row, so the
        // empty text is bound instead.
        query.addBindValue(code.isNull() ? QStringLiteral("") : code);
        query.exec();
        while (query.next()) {
            QList<QPair<QString, QVariant>> row;
            for (qsizetype i = 0; i < table.columns.size(); ++i)
                row << qMakePair(query.value(int(2 * i)).toString(), query.value(int(2 * i + 1)));
            rows << row;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// What the program stores for a value it accepts.
QVariant expected(CopiedValue::Kind kind, const QString &storageClass, const QVariant &value)
{
    // A NULL in a text column is expected as an empty string; in the other kinds it stays a null
    // value.
    if (storageClass == QLatin1String("null"))
        return kind == CopiedValue::Kind::Text ? QVariant(QString()) : QVariant();
    switch (kind) {
    case CopiedValue::Kind::Text: return value.toString();
    case CopiedValue::Kind::Integer: return value.toLongLong();
    case CopiedValue::Kind::Bytes: return value.toByteArray();
    }
    return {};
}

// For text and integers the variant's type counts too, so a 5 read as the text "5" is a mismatch.
// Bytes are compared by content, which makes null and empty equal.
bool sameValue(CopiedValue::Kind kind, const QVariant &a, const QVariant &b)
{
    switch (kind) {
    case CopiedValue::Kind::Text: return a.typeId() == QMetaType::QString && a.toString() == b.toString();
    case CopiedValue::Kind::Integer: return a.typeId() == QMetaType::LongLong && a.toLongLong() == b.toLongLong();
    case CopiedValue::Kind::Bytes: return a.toByteArray() == b.toByteArray();
    }
    return false;
}

// Sorts the reader's three outcomes: a failure is a violation, a refusal passes if its message
// names the table, a column and the code, and rows that were read are compared value by value.
QString checkCode(CopySource &source, const QString &path, const CopiedTable &table, const QString &code)
{
    QList<StoreCopy::Row> rows;
    QString message;
    switch (source.rows(table, code, &rows, &message)) {
    case CopySource::Read::Failed: return QStringLiteral("reading code %1 failed: %2").arg(code, message);
    case CopySource::Read::Refused:
        if (!message.contains(table.name) || !message.contains(QStringLiteral("列“")) || !message.contains(code))
            return QStringLiteral("refusal of code %1 names too little: %2").arg(code, message);
        return {};
    case CopySource::Read::Done: break;
    }
    const auto held = heldRows(path, table, code);
    // Must come before the loop, which uses the same row index for both lists.
    if (held.size() != rows.size())
        return QStringLiteral("code %1: %2 rows read, the file holds %3").arg(code).arg(rows.size()).arg(held.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            const auto &[storageClass, value] = held.at(r).at(c);
            const CopiedValue::Kind kind = table.columns.at(c).kind;
            // The stored value is first converted to the form the program keeps, so a number in a
            // text column is compared as its text.
            if (!sameValue(kind, rows.at(r).value(c), expected(kind, storageClass, value)))
                return QStringLiteral("code %1, row %2, column %3 (%4): read as \"%5\"")
                    .arg(code)
                    .arg(r)
                    .arg(table.columns.at(c).name, storageClass, rows.at(r).value(c).toString().left(40));
        }
    return {};
}

} // namespace

QString checkCopyFile(QByteArrayView bytes)
{
    // A fresh directory for each input, deleted with its contents on return. It is declared before
    // the source, which is therefore destroyed first.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("workstation.mdb"));
    Input input(bytes);
    BuiltTable built;
    QString error;
    if (!buildFile(input, path, &built, &error))
        return error;
    CopySource source(path);
    if (!source.open(&error)) {
        // Refusal is a valid outcome as long as the message mentions both a table and a column.
        if (!error.contains(QStringLiteral("数据表“")) || !error.contains(QStringLiteral("列“")))
            return QStringLiteral("refused file names too little: %1").arg(error);
        return {};
    }
    QStringList codes;
    if (!source.codes(built.table.name, &codes, &error))
        return QStringLiteral("codes not read: %1").arg(error);
    // Stops at the first code with a violation.
    for (const QString &code : codes)
        if (const QString violation = checkCode(source, path, built.table, code); !violation.isEmpty())
            return violation;
    return {};
}

QList<FuzzSeed> copyFileSeeds()
{
    // The table number becomes the first byte, which buildFile reduces modulo the number of
    // tables.
    const auto seed = [](const QString &name, int table, const QByteArray &rest) {
        return FuzzSeed{name, QByteArray(1, char(table)) + rest};
    };
    // Every column present and declared TEXT (choice 1), no extra column, then rows of short texts.
    const QByteArray allText(40, char(1));
    // In each group 3 picks Text, 2 the length, and 0 and 1 the characters, giving "x张". A body
    // code uses just two of the four bytes, so the values after it start in the middle of a group.
    QByteArray textRows;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 26; ++column)
            textRows += QByteArray("\x03\x02\x00\x01", 4);
    // Each seed lists column choices, then the byte for the extra column, then row values. A 0
    // among the choices drops a column, and a 0 after them adds the extra one. As a value, 5 picks
    // Oversized, and 0x5b, which is 91, picks Integer because 91 % 6 is 1.
    return {seed(QStringLiteral("parameters-text"), 0, QByteArray(17, char(1)) + QByteArray(1, char(1)) + textRows),
            seed(QStringLiteral("basal-column-missing"), 1, QByteArray(1, char(0)) + allText),
            seed(QStringLiteral("registration-extra-column"), 2, QByteArray(7, char(1)) + QByteArray(1, char(0)) + textRows),
            seed(QStringLiteral("alarms-mixed"), 6, QByteArray(5, char(9)) + QByteArray(1, char(1)) + QByteArray(200, char(0x5b))),
            seed(QStringLiteral("downloads-oversized"), 7, QByteArray(10, char(17)) + QByteArray(1, char(1)) + QByteArray(60, char(5))),
            seed(QStringLiteral("operations"), 8, allText)};
}
