#include "accessfile.h"

#include "accessheader.h"

#include <QFile>

#include <mdbtools.h>

namespace {

// Longest value read from one cell; as the program's own store bounds a text.
constexpr size_t cellBytes = 64 * 1024;
// Dates as the conversions read them.
constexpr char dateFormat[] = "%Y-%m-%d %H:%M:%S";
// Jet 3 files keep texts in a code page; a Chinese Access 97 file in code page 936.
constexpr int chineseCodePage = 936;

AccessFile::ValueType valueTypeOf(int columnType)
{
    switch (columnType) {
    case MDB_TEXT:
    case MDB_MEMO: return AccessFile::ValueType::Text;
    case MDB_FLOAT: return AccessFile::ValueType::Single;
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_NUMERIC: return AccessFile::ValueType::Number;
    case MDB_DATETIME: return AccessFile::ValueType::DateTime;
    default: return AccessFile::ValueType::Other;
    }
}

// Texts of a Jet 3 file become Unicode through its code page. The library takes the code page
// from its environment when it sets up its conversion, so the choice is made before that.
void useCodePageOf(MdbHandle *handle)
{
    if (handle->f->jet_version != MDB_VER_JET3 || qEnvironmentVariableIsSet("MDB_JET3_CHARSET"))
        return;
    const int codePage = handle->f->code_page ? handle->f->code_page : chineseCodePage;
    const QByteArray charset = "CP" + QByteArray::number(codePage);
    qputenv("MDB_JET3_CHARSET", charset);
    mdb_iconv_close(handle);
    mdb_iconv_init(handle);
    qunsetenv("MDB_JET3_CHARSET");
}

} // namespace

struct AccessFile::Handle {
    MdbHandle *mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

struct AccessFile::Table::Definition {
    MdbTableDef *table = nullptr;
    ~Definition()
    {
        if (table)
            mdb_free_tabledef(table);
    }
};

AccessFile::~AccessFile() = default;
AccessFile::Table::~Table() = default;

std::unique_ptr<AccessFile> AccessFile::open(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString());
        return nullptr;
    }
    // Looked at before the library sees it: what the file is decides the message.
    const QByteArray start = file.read(AccessHeader::inspectedBytes);
    if (const QString problem = AccessHeader::problem(start, file.size()); !problem.isEmpty()) {
        *error = QStringLiteral("“%1”%2，未作任何改动").arg(path, problem);
        return nullptr;
    }
    file.close();
    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    std::unique_ptr<AccessFile> opened = AccessFile::opened(std::move(handle), error);
    if (!opened)
        *error = QStringLiteral("“%1”%2，未作任何改动").arg(path, *error);
    return opened;
}

std::unique_ptr<AccessFile> AccessFile::openBytes(const QByteArray &bytes, QString *error)
{
    if (const QString problem = AccessHeader::problem(bytes.left(AccessHeader::inspectedBytes), bytes.size());
        !problem.isEmpty()) {
        *error = problem;
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb_open_buffer(const_cast<char *>(bytes.constData()), size_t(bytes.size()), MDB_NOFLAGS);
    return opened(std::move(handle), error);
}

std::unique_ptr<AccessFile> AccessFile::opened(std::unique_ptr<Handle> handle, QString *error)
{
    if (!handle->mdb) {
        *error = AccessHeader::damaged;
        return nullptr;
    }
    MdbHandle *mdb = handle->mdb;
    useCodePageOf(mdb);
    mdb_set_date_fmt(mdb, dateFormat);
    mdb_set_boolean_fmt_numbers(mdb);
    mdb_set_bind_size(mdb, cellBytes);
    GPtrArray *catalog = mdb_read_catalog(mdb, MDB_TABLE);
    if (!catalog) {
        *error = AccessHeader::damaged;
        return nullptr;
    }
    std::unique_ptr<AccessFile> file(new AccessFile);
    for (guint i = 0; i < catalog->len; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            file->m_tableNames << QString::fromUtf8(entry->object_name);
    }
    file->m_handle = std::move(handle);
    return file;
}

std::unique_ptr<AccessFile::Table> AccessFile::table(const QString &name)
{
    if (!m_tableNames.contains(name))
        return nullptr;
    QByteArray utf8 = name.toUtf8();
    MdbTableDef *definition = mdb_read_table_by_name(m_handle->mdb, utf8.data(), MDB_TABLE);
    if (!definition)
        return nullptr;
    std::unique_ptr<Table> table(new Table);
    table->m_definition = std::make_unique<Table::Definition>();
    table->m_definition->table = definition;
    if (!mdb_read_columns(definition))
        return nullptr;
    mdb_rewind_table(definition);
    table->m_buffers.resize(int(definition->num_cols));
    table->m_lengths.resize(int(definition->num_cols));
    for (unsigned int i = 0; i < definition->num_cols; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(definition->columns, i));
        table->m_columns << Column{QString::fromUtf8(column->name), valueTypeOf(column->col_type)};
        QByteArray &buffer = table->m_buffers[int(i)];
        buffer.resize(qsizetype(cellBytes) + 1);
        mdb_bind_column(definition, int(i) + 1, buffer.data(), &table->m_lengths[int(i)]);
    }
    return table;
}

bool AccessFile::Table::next(QStringList *values)
{
    if (!mdb_fetch_row(m_definition->table))
        return false;
    values->clear();
    for (int i = 0; i < m_buffers.size(); ++i) {
        const int length = qBound(0, m_lengths.at(i), int(cellBytes));
        values->append(QString::fromUtf8(m_buffers.at(i).constData(), length));
    }
    return true;
}
