// Rounding, number texts, loss bands, periods and captions, result names and
// report cells.
#include "globals.h"
#include "htmlrows.h"
#include "moduledesc.h"
#include "numbers.h"
#include "periods.h"

#include <QtTest>
#include <cmath>
#include <limits>

class TstNumbers : public QObject
{
    Q_OBJECT
private slots:
    // Runs core::initProcessGlobals once, before the first slot.
    void initTestCase() { core::initProcessGlobals(); }

    void rounding_data();
    void rounding();
    void roundingHugeValues_data();
    void roundingHugeValues();
    void roundingNonFinite();
    void roundingNeverNegativeZero();
    void texts_data();
    void texts();
    void wholeNumber_data();
    void wholeNumber();
    void toNumber_data();
    void toNumber();
    void pointNumber_data();
    void pointNumber();
    void bands();
    void singleBand_data();
    void singleBand();
    void kDay_data();
    void kDay();
    void captions_data();
    void captions();
    void resultNames();
    void htmlCells();
};

// half and frac are the values expected from roundHalf and roundFrac for x to n places. Both round
// written ties away from zero: 0.125 gives 0.13 and -2.5 gives -3.
void TstNumbers::rounding_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("half");  // roundHalf: main window, auxiliary needs
    QTest::addColumn<double>("frac");  // roundFrac: auxiliary consumption

    QTest::newRow("0.125") << 0.125 << 2 << 0.13 << 0.13;
    QTest::newRow("-0.125") << -0.125 << 2 << -0.13 << -0.13;
    QTest::newRow("2.125") << 2.125 << 2 << 2.13 << 2.13;
    QTest::newRow("-2.125") << -2.125 << 2 << -2.13 << -2.13;
    // The two functions part on exact halves that the double holds just below.
    QTest::newRow("2.675") << 2.675 << 2 << 2.68 << 2.67;
    // 1.005 gives 1.0 from both functions.
    QTest::newRow("1.005") << 1.005 << 2 << 1.0 << 1.0;
    QTest::newRow("2.345") << 2.345 << 2 << 2.35 << 2.35;
    QTest::newRow("-2.345") << -2.345 << 2 << -2.35 << -2.35;
    QTest::newRow("-2.5 n0") << -2.5 << 0 << -3.0 << -3.0;
    QTest::newRow("12.125") << 12.125 << 2 << 12.13 << 12.13;
    // 99.999 carries into the next whole number, 100.
    QTest::newRow("99.999") << 99.999 << 2 << 100.0 << 100.0;
    QTest::newRow("zero") << 0.0 << 2 << 0.0 << 0.0;
    // Past the range of a 64-bit integer part the value is already whole.
    QTest::newRow("1e20") << 1e20 << 2 << 1e20 << 1e20;
    QTest::newRow("-1e19") << -1e19 << 2 << -1e19 << -1e19;
}

void TstNumbers::rounding()
{
    QFETCH(double, x);
    QFETCH(int, n);
    QFETCH(double, half);
    QFETCH(double, frac);
    QCOMPARE(core::roundHalf(x, n), half);
    QCOMPARE(core::roundFrac(x, n), frac);
}

void TstNumbers::roundingHugeValues_data()
{
    QTest::addColumn<double>("x");
    // From 2^52 on, doubles are 1 or more apart, so every one of them is a whole number.
    const double big = std::ldexp(1.0, 52);
    QTest::newRow("2^52") << big;
    // -(2^52 + 1) is still held exactly, since spacing stays 1 below 2^53.
    QTest::newRow("-2^52 - 1") << -(big + 1);
    QTest::newRow("1e20") << 1e20;
    QTest::newRow("-1e23") << -1e23;
    QTest::newRow("1e307") << 1e307;
    // At the largest and most negative finite doubles, multiplying by 100 would give an infinity.
    QTest::newRow("max") << std::numeric_limits<double>::max();
    QTest::newRow("lowest") << std::numeric_limits<double>::lowest();
}

// A double of this size has no fraction: both roundings give it back, never
// an infinity, and without an integer conversion that cannot hold it.
void TstNumbers::roundingHugeValues()
{
    QFETCH(double, x);
    QCOMPARE(core::roundHalf(x, 2), x);
    QCOMPARE(core::roundFrac(x, 2), x);
    QCOMPARE(core::roundFrac(x, 0), x);
    // roundsText must not print an infinity either.
    QVERIFY(!core::roundsText(x, 2).contains("inf"));
}

// Infinities come back unchanged and NaN stays NaN; neither is made finite.
void TstNumbers::roundingNonFinite()
{
    const double inf = std::numeric_limits<double>::infinity();
    QCOMPARE(core::roundFrac(inf, 2), inf);
    QCOMPARE(core::roundFrac(-inf, 2), -inf);
    QVERIFY(std::isnan(core::roundFrac(std::nan(""), 2)));
    QCOMPARE(core::roundHalf(-inf, 2), -inf);
    QVERIFY(std::isnan(core::roundHalf(std::nan(""), 2)));
}

void TstNumbers::roundingNeverNegativeZero()
{
    // The sign bit is checked because QCOMPARE would take -0.0 as equal to 0.0.
    for (double x : {0.0, -0.0, -0.001, -0.004}) {
        QVERIFY(!std::signbit(core::roundHalf(x, 2)));
        QVERIFY(!std::signbit(core::roundFrac(x, 2)));
    }
}

// roundsText writes two places with a decimal comma, and fixed2 two places with a point. shortest2
// writes no trailing zeros and no exponent. streamForm writes six significant digits and switches
// to an exponent past six integer digits. None of them shows -0.
void TstNumbers::texts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");

    QTest::newRow("rounds 12.3456") << "rounds" << 12.3456 << "12,35";
    QTest::newRow("rounds -1.234") << "rounds" << -1.234 << "-1,23";
    QTest::newRow("rounds 99.999") << "rounds" << 99.999 << "100,00";
    QTest::newRow("rounds 0") << "rounds" << 0.0 << "0,00";
    QTest::newRow("rounds -0.004") << "rounds" << -0.004 << "0,00";
    // 2,67 matches roundFrac's 2.67, not roundHalf's 2.68.
    QTest::newRow("rounds 2.675") << "rounds" << 2.675 << "2,67";

    QTest::newRow("fixed2 12.3") << "fixed2" << 12.3 << "12.30";
    QTest::newRow("fixed2 -1.25") << "fixed2" << -1.25 << "-1.25";
    QTest::newRow("fixed2 -0.004") << "fixed2" << -0.004 << "0.00";
    QTest::newRow("fixed2 -0.0") << "fixed2" << -0.0 << "0.00";
    QTest::newRow("fixed2 million") << "fixed2" << 1234567.25 << "1234567.25";
    // A sum below the lowest number keeps its sign: the refusal shows "-inf".
    QTest::newRow("fixed2 -inf") << "fixed2" << -std::numeric_limits<double>::infinity() << "-inf";
    QTest::newRow("stream -inf") << "stream" << -std::numeric_limits<double>::infinity() << "-inf";

    QTest::newRow("shortest 0.3") << "shortest2" << 0.3 << "0.3";
    QTest::newRow("shortest 35.5") << "shortest2" << 35.5 << "35.5";
    QTest::newRow("shortest 12345.67") << "shortest2" << 12345.67 << "12345.67";
    QTest::newRow("shortest 1234567.25") << "shortest2" << 1234567.25 << "1234567.25";
    QTest::newRow("shortest 1e7") << "shortest2" << 1e7 << "10000000";
    QTest::newRow("shortest 0") << "shortest2" << 0.0 << "0";
    QTest::newRow("shortest -0") << "shortest2" << -0.0 << "0";
    QTest::newRow("shortest -12.5") << "shortest2" << -12.5 << "-12.5";
    QTest::newRow("shortest 100") << "shortest2" << 100.0 << "100";

    QTest::newRow("stream 12.3") << "stream" << 12.3 << "12.3";
    QTest::newRow("stream 0") << "stream" << 0.0 << "0";
    QTest::newRow("stream 0.1234567") << "stream" << 0.1234567 << "0.123457";
    QTest::newRow("stream 12345.67") << "stream" << 12345.67 << "12345.7";
    // 1000000.25 has seven integer digits, so six significant digits give 1e+06.
    QTest::newRow("stream 1000000.25") << "stream" << 1000000.25 << "1e+06";
    QTest::newRow("stream 1.5e6") << "stream" << 1500000.0 << "1.5e+06";
    // 16 and 0.5 are exact in float and double alike, so the widened values print plainly.
    QTest::newRow("stream 16.0f") << "stream" << double(16.0f) << "16";
    QTest::newRow("stream 0.5f") << "stream" << double(0.5f) << "0.5";
}

void TstNumbers::texts()
{
    QFETCH(QString, kind);
    QFETCH(double, x);
    QFETCH(QString, text);
    if (kind == "rounds")
        QCOMPARE(core::roundsText(x, 2), text);
    else if (kind == "fixed2")
        QCOMPARE(core::fixed2(x), text);
    else if (kind == "shortest2")
        QCOMPARE(core::shortest2(x), text);
    else
        QCOMPARE(core::streamForm(x), text);
}

void TstNumbers::toNumber_data()
{
    // toNumber takes a point or a comma as the separator. Anything it cannot read, including two
    // commas and nan, gives 0, and toNumberF must give the same value as a float.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("point") << "2.5" << 2.5;
    QTest::newRow("comma") << "1,5" << 1.5;
    QTest::newRow("negative") << "-0,75" << -0.75;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("two commas") << "1,2,3" << 0.0;
    QTest::newRow("nan") << "nan" << 0.0;
}

void TstNumbers::toNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(core::toNumber(text), value);
    QCOMPARE(core::toNumberF(text), float(value));
}

void TstNumbers::pointNumber_data()
{
    // The text; the number read with a point only; and the same held in
    // single precision (what is no finite single-precision number reads 0).
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<float>("single");
    const double inf = std::numeric_limits<double>::infinity();
    const float fmax = std::numeric_limits<float>::max();
    QTest::newRow("point") << "2.5" << 2.5 << 2.5f;
    QTest::newRow("blanks around") << " 7.25 " << 7.25 << 7.25f;
    QTest::newRow("negative") << "-0.75" << -0.75 << -0.75f;
    QTest::newRow("exponent") << "1e3" << 1000.0 << 1000.0f;
    QTest::newRow("no leading digit") << ".5" << 0.5 << 0.5f;
    // pointNumber takes a point only, so a comma reads 0, and so does a hex form.
    QTest::newRow("comma") << "2,5" << 0.0 << 0.0f;
    QTest::newRow("empty") << "" << 0.0 << 0.0f;
    QTest::newRow("letters") << "abc" << 0.0 << 0.0f;
    QTest::newRow("hex") << "0x10" << 0.0 << 0.0f;
    QTest::newRow("0.1") << "0.1" << 0.1 << 0.1f;
    // 3.4028234e38 rounds to the largest float, so single precision keeps it.
    QTest::newRow("largest float") << "3.4028234e38" << 3.4028234e38 << fmax;
    // 1e39 is a finite double but beyond float, so finiteFloat gives 0. 1e-50 is below the
    // smallest float and also ends as 0.
    QTest::newRow("beyond float") << "1e39" << 1e39 << 0.0f;
    QTest::newRow("below float") << "1e-50" << 1e-50 << 0.0f;
    // 1e400 overflows even a double and reads 0. The text inf is an infinity as a double, yet 0 in
    // single precision.
    QTest::newRow("beyond double") << "1e400" << 0.0 << 0.0f;
    QTest::newRow("inf") << "inf" << inf << 0.0f;
    QTest::newRow("-inf") << "-inf" << -inf << 0.0f;
}

void TstNumbers::pointNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(float, single);
    QCOMPARE(core::pointNumber(text), value);
    QCOMPARE(core::finiteFloat(core::pointNumber(text)), single);
    // On every row, nan text gives NaN from pointNumber, and finiteFloat turns that into 0.
    QVERIFY(std::isnan(core::pointNumber(QStringLiteral("nan"))));
    QCOMPARE(core::finiteFloat(core::pointNumber(QStringLiteral("nan"))), 0.0f);
}

void TstNumbers::bands()
{
    // Double precision: S ± sqrt(Q)/2.
    core::Band b = core::lossBand(100, 16);
    QCOMPARE(b.mean, 100.0);
    QCOMPARE(b.min, 98.0);
    QCOMPARE(b.max, 102.0);
    // A zero sum gets no band: min and max stay 0, although sqrt(16)/2 would be 2.
    b = core::lossBand(0, 16);
    QCOMPARE(b.min, 0.0);
    QCOMPARE(b.max, 0.0);

    // Single-precision d: the factor 1 - 2d = 0.98f shows in the products.
    core::BandF f = core::lossBandF(100, 16);
    QCOMPARE(f.mean, 100.0);
    // 98.00000190734863 is 100 times 0.98f as a double, and 101.99999809265137 is 100 times the
    // float nearest 1.02. Rounding both to two places still gives 98 and 102.
    QVERIFY(std::fabs(f.min - 98.00000190734863) < 1e-12);
    QVERIFY(std::fabs(f.max - 101.99999809265137) < 1e-12);
    QCOMPARE(core::roundHalf(f.min, 2), 98.0);
    QCOMPARE(core::roundHalf(f.max, 2), 102.0);

    f = core::lossBandF(10, 4); // mean 10, min 9, max 11 in the archive
    // Here the factors are the floats nearest 0.9 and 1.1. Since 0.9f lies just under 0.9, min
    // falls just below 9 and never equals the archive's 9.
    QVERIFY(std::fabs(f.min - 8.9999998) < 1e-7);
    QVERIFY(std::fabs(f.max - 11.0000002) < 1e-7);
    QVERIFY(f.min != 9.0);

    // Only S > 0 gets a band.
    f = core::lossBandF(0, 4);
    QCOMPARE(f.min, 0.0);
    QCOMPARE(f.max, 0.0);
    // At S = -5 both ends stay -5, whereas lossBandSingle gives the same sum a band from -6 to -4.
    f = core::lossBandF(-5, 4);
    QCOMPARE(f.min, -5.0);
    QCOMPARE(f.max, -5.0);
}

void TstNumbers::singleBand_data()
{
    QTest::addColumn<float>("s");
    QTest::addColumn<float>("q");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");

    // One compensator row: mean 299.2, spread 0.4 x mean: the band is +-20 %.
    const float dw = 299.2f;
    // The spread is 0.4 × 299.2 ≈ 119.68 and q is its square. So sqrt(q)/2 ≈ 59.84 is 20 % of the
    // mean, and the band runs from about 239.36 to 359.04.
    const float spread = float(1.2 * dw) - float(0.8 * dw);
    const float q = float(double(spread) * spread);
    QTest::newRow("one row") << dw << q << float(0.8 * dw) << float(1.2 * dw);
    QTest::newRow("100, 16") << 100.0f << 16.0f << 98.0f << 102.0f;
    QTest::newRow("zero") << 0.0f << 4.0f << 0.0f << 0.0f;
    // A negative sum keeps its band around it.
    QTest::newRow("negative") << -5.0f << 4.0f << -6.0f << -4.0f;
}

void TstNumbers::singleBand()
{
    QFETCH(float, s);
    QFETCH(float, q);
    QFETCH(float, min);
    QFETCH(float, max);
    // lossBandSingle must keep the mean and land within a relative 1e-5 of each end. For the zero
    // row that bound is 0, so its ends must be exactly 0.
    const core::FloatBand b = core::lossBandSingle(s, q);
    QCOMPARE(b.mean, s);
    QVERIFY(std::fabs(b.min - min) <= 1e-5f * std::fabs(min));
    QVERIFY(std::fabs(b.max - max) <= 1e-5f * std::fabs(max));
    if (s > 0) {
        // The same figures as the period totals' band, held in single precision.
        const core::BandF f = core::lossBandF(s, q);
        QCOMPARE(b.min, float(f.min));
        QCOMPARE(b.max, float(f.max));
    }
}

// tper 1 to 12 is a month and 13 the whole year; anything else gives 0. February 2100 has 28 days,
// yet the year total for 2100 is 366.
void TstNumbers::kDay_data()
{
    QTest::addColumn<int>("tper");
    QTest::addColumn<int>("god");
    QTest::addColumn<int>("days");
    QTest::newRow("feb leap") << 2 << 2024 << 29;
    QTest::newRow("feb common") << 2 << 2023 << 28;
    QTest::newRow("feb 2100") << 2 << 2100 << 28;
    QTest::newRow("jan") << 1 << 2024 << 31;
    QTest::newRow("apr") << 4 << 2023 << 30;
    QTest::newRow("dec") << 12 << 2023 << 31;
    QTest::newRow("year leap") << 13 << 2024 << 366;
    QTest::newRow("year common") << 13 << 2023 << 365;
    QTest::newRow("year 2100 by its last digits") << 13 << 2100 << 366;
    QTest::newRow("outside") << 0 << 2024 << 0;
}

void TstNumbers::kDay()
{
    QFETCH(int, tper);
    QFETCH(int, god);
    QFETCH(int, days);
    QCOMPARE(core::k_day(tper, god), days);
}

// periodName counts from 1, with 13 for the year, and is empty outside 1 to 13. Archive ranges
// always write both ends, in lower case with a spaced dash. Period ranges are capitalised, use a
// bare dash and collapse equal ends into one name.
void TstNumbers::captions_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    QTest::newRow("names") << core::periodNames().join(",")
                           << "Январь,Февраль,Март,Апрель,Май,Июнь,Июль,Август,Сентябрь,Октябрь,Ноябрь,Декабрь,Год";
    QTest::newRow("name 13") << core::periodName(13) << "Год";
    QTest::newRow("name 0") << core::periodName(0) << "";
    QTest::newRow("name 14") << core::periodName(14) << "";
    QTest::newRow("lower 9") << core::periodNameLower(9) << "сентябрь";
    QTest::newRow("caption may") << core::periodCaption(5, 2024) << "май 2024 года";
    QTest::newRow("caption year") << core::periodCaption(13, 2024) << "год 2024 года";
    QTest::newRow("archive range") << core::rangeCaptionArchive(1, 3, 2024) << "январь - март 2024 года";
    QTest::newRow("archive to year") << core::rangeCaptionArchive(5, 13, 2024) << "май - год 2024 года";
    QTest::newRow("archive one") << core::rangeCaptionArchive(3, 3, 2024) << "март - март 2024 года";
    QTest::newRow("period range") << core::rangeCaptionPeriod(1, 5, 2024) << "Январь-Май 2024 года";
    QTest::newRow("period to year") << core::rangeCaptionPeriod(1, 13, 2024) << "Январь-Год 2024 года";
    QTest::newRow("period one") << core::rangeCaptionPeriod(3, 3, 2024) << "Март 2024 года";
}

void TstNumbers::captions()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void TstNumbers::resultNames()
{
    const QStringList lv{"6", "35", "110", "220"};
    // The base name and its mn and mx forms come first, then the same three for each level suffix,
    // then the extras. Four levels with one extra make 3 + 4 × 3 + 1 = 16.
    const QStringList pbc = core::genericResultNames("pbc", lv, {"ssn"});
    QCOMPARE(pbc.size(), 16);
    QCOMPARE(pbc.mid(0, 6), (QStringList{"pbc", "pbcmn", "pbcmx", "pbc6", "pbcmn6", "pbcmx6"}));
    QCOMPARE(pbc.mid(12), (QStringList{"pbc220", "pbcmn220", "pbcmx220", "ssn"}));

    const QStringList pit = core::genericResultNames("pit", QStringList{"04"} + lv);
    QCOMPARE(pit.mid(3, 3), (QStringList{"pit04", "pitmn04", "pitmx04"}));

    // Archive names number the levels instead of using their text. With 04 first they run 1 to 5,
    // and without it 2 to 5. The true flag adds ssn at the end, giving 19 names against 15.
    const QStringList arch = core::genericArchiveNames(QStringList{"04"} + lv, true);
    QCOMPARE(arch.size(), 19);
    QCOMPARE(arch.mid(0, 6), (QStringList{"sdw", "sdwmn", "sdwmx", "sdw1", "sdwmn1", "sdwmx1"}));
    QCOMPARE(arch.mid(15), (QStringList{"sdw5", "sdwmn5", "sdwmx5", "ssn"}));
    const QStringList line = core::genericArchiveNames(lv, false);
    QCOMPARE(line.size(), 15);
    QCOMPARE(line.at(3), QString("sdw2"));
    QCOMPARE(line.last(), QString("sdwmx5"));

    core::ModuleDesc m;
    core::ColumnDesc a, b;
    a.attr = "NAMES";
    b.attr = "UNOM";
    m.columns = {a, b};
    // attrs lists the columns' attr fields in column order.
    QCOMPARE(m.attrs(), (QStringList{"NAMES", "UNOM"}));
}

void TstNumbers::htmlCells()
{
    // The apostrophe becomes &#39; and the other four HTML specials become named entities.
    QCOMPARE(core::htmlEscape("O'Neil & <Co> \"x\""), QString("O&#39;Neil &amp; &lt;Co&gt; &quot;x&quot;"));
    QStringList rows;
    // -0.001 is shown as 0.00 with no minus. Both addValue and addCell push three items, with the
    // text in the middle.
    core::addValue(rows, -0.001);
    core::addCell(rows, "текст");
    QCOMPARE(rows, (QStringList{s3, "0.00", s2, s3, "текст", s2}));
    QCOMPARE(core::thCell("rowspan", 2, "N п/п"), QString("<th rowspan=\"2\">N п/п</th>"));
    QCOMPARE(core::thCell(QString("colspan"), QString("3"), "Потери<br>кВтч"),
             QString("<th colspan=\"3\">Потери<br>кВтч</th>"));
    // The six-argument form writes both attributes and puts its last argument, here a space,
    // before the closing '>'.
    QCOMPARE(core::thCell("colspan", 8, "rowspan", 4, "<br>Уровни", " "),
             QString("<th colspan=\"8\" rowspan=\"4\" ><br>Уровни</th>"));
}

void TstNumbers::wholeNumber_data()
{
    // wholeNumber allows blanks around the number. Fractions, commas, words, empty text and values
    // beyond an int all read 0.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("blanks") << " 4 " << 4;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("fraction") << "2.5" << 0;
    QTest::newRow("comma") << "2,0" << 0;
    QTest::newRow("word") << "два" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("too big") << "99999999999" << 0;
}

void TstNumbers::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(core::wholeNumber(text), value);
}

QTEST_GUILESS_MAIN(TstNumbers)
#include "tst_numbers.moc"
