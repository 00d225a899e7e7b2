#pragma once

#include <QByteArray>
#include <QString>

// A store of many pumps for the benchmarks, written once per size through the SQLite C API (the
// program's own save is measured elsewhere): per pump a parameters, a basal and a registration
// row, and recordsPerTable records in every record table. Made the working directory, so the
// program's connection opens it.
class LargeStore
{
public:
    // The store of that size, made on first use and kept for the run.
    static LargeStore &use(int pumps, int recordsPerTable);

    static QByteArray codeOf(int pump);
    int pumps() const { return m_pumps; }
    QString path() const;

private:
    LargeStore(int pumps, int recordsPerTable);

    int m_pumps;
    QString m_folder;
};
