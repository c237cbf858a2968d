#pragma once
// Cases of the normative calculation shared by the calculation test and the
// dialog test: inputs as "ATTR=text" pairs, expected values in the order
// wo wopu wtr wb wot wz wob wbb wsk wupr snesr with two decimals.
#include <QString>
#include <QStringList>
#include <QVector>

struct SneCase {
    const char *name;
    QString inputs;   // "N35=10;NOPU35=4;..." (';' separates pairs)
    int tper;
    int god;
    bool ch1, ch2;
    QString expected; // eleven two-decimal texts separated by blanks
};

inline QString sneBase()
{
    return QStringLiteral("N35=10;NOPU35=4;NPER35=2;NM35=3;NPN35=1;NB35=2;NKZ35=5;NPB=1;NPZ=1;NKP=2;NTD=2;"
                          "STD7=32;SPL=0.5");
}

// Every cell filled; NPER220 and NPN220 hold values that must change nothing.
inline QString sneRich()
{
    return QStringLiteral("N35=10;NOPU35=4;NPER35=2;NM35=3;NPN35=1;NB35=2;NKZ35=5;NPB=1;NPZ=1;NKP=2;NTD=2;"
                          "STD7=32;N110_10=5;NOPU110_10=3;NPER110_10=1;N110_35=4;NOPU110_35=2;NPER110_35=1;"
                          "N220=2;NOPU220=1;NPER220=7;NM110=6;NPN110=2;NB110=3;NKZ110=4;NM220=2;NPN220=9;NB220=1;"
                          "NKZ220=2;NKRZ=3;NKS=4;NKB=1;NPSK=1;NPSK2=1;NSK=2;SSK=50,5;NTS=1;STS=40.25;SPL=1,25");
}

inline QVector<SneCase> sneCases()
{
    const QString given = sneRich() + QStringLiteral(";OXTR=120;OXB=12,5");
    return {
        {"worked example, January 2024", sneBase(), 1, 2024, false, false,
         "35.63 33.28 1.95 5.25 1.40 0.36 7.01 3.83 0.00 5.27 53.68"},
        {"February of a leap year", sneBase(), 2, 2024, false, false,
         "32.32 30.14 1.82 4.76 1.27 0.33 6.36 3.49 0.00 4.93 48.93"},
        {"July 2024, no heating", sneRich(), 7, 2024, false, false,
         "6.90 0.00 12.76 0.00 0.00 0.00 0.00 4.24 18.37 33.40 75.68"},
        {"January 2024, every cell", sneRich(), 1, 2024, false, false,
         "88.44 79.05 12.76 49.43 3.44 1.16 54.02 7.10 36.09 33.40 231.81"},
        {"year 2024 (366/365)", sneRich(), 13, 2024, false, false,
         "718.49 622.42 150.70 329.50 22.95 7.70 360.15 72.54 356.44 394.28 2052.59"},
        {"year 2023", sneRich(), 13, 2023, false, false,
         "718.33 622.42 150.29 329.50 22.95 7.70 360.15 72.40 355.85 393.20 2050.21"},
        {"given totals checked, January", given, 1, 2024, true, true,
         "88.44 79.05 120.00 12.50 3.44 1.16 17.10 7.10 36.09 33.40 302.12"},
        {"given totals checked, year", given, 13, 2024, true, true,
         "718.49 622.42 120.00 12.50 22.95 7.70 43.15 72.54 356.44 394.28 1704.90"},
        // One box at a time: each given total replaces its own component only.
        {"only the cooling box ticked", given, 1, 2024, true, false,
         "88.44 79.05 120.00 49.43 3.44 1.16 54.02 7.10 36.09 33.40 339.04"},
        {"only the heating box ticked", given, 1, 2024, false, true,
         "88.44 79.05 12.76 12.50 3.44 1.16 17.10 7.10 36.09 33.40 194.88"},
        {"given totals typed, boxes unchecked", given, 1, 2024, false, false,
         "88.44 79.05 12.76 49.43 3.44 1.16 54.02 7.10 36.09 33.40 231.81"},
        {"counts with a point or a comma count 0", sneBase() + QStringLiteral(";N35=2.5;NM35=2,5;NTD=x;STD7=32,0"),
         1, 2024, false, false, "19.95 19.95 0.76 3.00 1.40 0.36 4.76 3.83 0.00 -0.42 28.87"},
        {"empty form", QString(), 5, 2024, false, false,
         "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00"},
    };
}

// attr -> text; a later pair overrides an earlier one.
inline QList<QPair<QString, QString>> sneInputPairs(const QString &inputs)
{
    QList<QPair<QString, QString>> out;
    for (const QString &p : inputs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = p.indexOf(QLatin1Char('='));
        out.append(qMakePair(p.left(eq), p.mid(eq + 1)));
    }
    return out;
}
