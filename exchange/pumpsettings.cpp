#include "pumpsettings.h"

#include "pumpcolumns.h"
#include "pumprecords.h"

static std::optional<double> number(const PumpRecords &data, int column)
{
    bool ok = false;
    const double value = PumpRecords::cell(data.parameters, column).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

double PumpSettings::basalSum() const
{
    double sum = 0;
    for (double rate : basalRates)
        sum += rate;
    return sum;
}

PumpSettings pumpSettings(const PumpRecords &data)
{
    PumpSettings settings;
    if (!data.basalRates.rows.isEmpty()) {
        const QStringList &row = data.basalRates.rows.first();
        for (int period = 0; period < BasalColumn::periods; ++period) {
            bool ok = false;
            const double rate = row.value(BasalColumn::FirstPeriod + period).toDouble(&ok);
            settings.basalRates << (ok ? rate : 0);
            settings.unreadableRates += ok ? 0 : 1;
        }
    }
    settings.carbRatio = number(data, ParameterColumn::ChoCoef);
    settings.sensitivity = number(data, ParameterColumn::InsulinCoef);
    settings.target = number(data, ParameterColumn::TargetBlood);
    settings.maxBolus = number(data, ParameterColumn::MaxBolus);
    return settings;
}
