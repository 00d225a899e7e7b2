#pragma once

#include <QList>
#include <QString>

// One record of a record frame as its three stored texts.
struct PumpRecord {
    QString date;  // 12年05月23日
    QString time;  // 14时30分
    QString value; // amount, or the alarm code in hex
};

// Everything decoded from one download, held until it is saved.
struct DownloadedData {
    QString bodyCode;
    QString systemTime;
    float boxVolume = 0;
    int infuseMode = 0;
    float bolusSetting = 0;
    QList<float> basalRates;
    float tempBasalPercent = 0;
    float tempBasalMinutes = 0;
    float dayInfused = 0;
    float paramWord48 = 0;
    float paramByte50 = 0;
    float maxBasal = 0;
    float maxBolus = 0;
    float maxDaily = 0;
    float paramByte56 = 0;
    float insulinCoef = 0;
    float choCoef = 0;
    float targetBlood = 0;
    QList<PumpRecord> bolusRecords;
    QList<PumpRecord> primingRecords;
    QList<PumpRecord> dailyTotalRecords;
    QList<PumpRecord> alarmRecords;

    void clearRecords();
};
