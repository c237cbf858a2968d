#pragma once
// Rounding, number texts and loss bands. Figures are compared to the
// hundredth: each function reproduces its formula step by step.
#include <QString>
#include <QVector>

namespace core {

// round(x, n) of the main window and the auxiliary-needs dialog:
// a = 10^n as an integer; x > 0: floor(a*x + 0.5)/a, else ceil(a*x - 0.5)/a.
// 2.675 -> 2.68, 1.005 -> 1.00.
double roundHalf(double x, int n);

// Both roundings are defined for every double: a value of 2^52 or more has no
// fraction and comes back unchanged, as do NaN and the infinities.

// round(x, n) of the auxiliary-consumption module: i = trunc(x) (64-bit),
// f = x - i, i + trunc(10^n*f + 0.5*k)/10^n with k = -1 for x < 0 else 1.
// 2.675 -> 2.67.
double roundFrac(double x, int n);

// rounds(x, n) of the auxiliary-consumption sheet: roundFrac's digits with n
// decimals and a decimal comma; never "-0,00".
QString roundsText(double x, int n);

// Fixed two decimals with a point; never "-0.00".
QString fixed2(double x);

// Archive REZ value: the shortest text that keeps its two-decimal value
// (0.3, 35.5, 12345.67, 1234567.25, 0), never an exponent.
QString shortest2(double x);

// A typed whole number (base 10, blanks at the ends allowed); anything else,
// a fraction included, reads 0.
int wholeNumber(const QString &text);

// A number with a decimal point only, blanks at the ends allowed: "2,5" and
// any other text that is not a number read 0, and so does a number beyond the
// range of a double. "inf" and "nan" are read as such, for a calculation to
// refuse them; finiteFloat, or a check of its own, turns them away.
double pointNumber(const QString &text);
// A number held in single precision: 0 when it is not finite or beyond the
// range of a float, and 0 for a non-zero number too small for one.
float finiteFloat(double x);

// A typed number: decimal commas taken as points; not a finite number -> 0.
double toNumber(const QString &text);
// The same, converted in single precision.
float toNumberF(const QString &text);

// A number read from a file: Number (*value set, always finite), NotNumber
// (a text that is no number at all: the readers take it as 0) or NotFinite
// (a number beyond the range of a double, "inf", "nan": the file is damaged).
enum class NumberText { Number, NotNumber, NotFinite };
NumberText readNumber(const QString &text, double *value);

// Loss band of a sum S with squared spreads Q: d = sqrt(Q) / (4 S) (0 when S
// is 0); minimum (1 - 2d) S, maximum (1 + 2d) S.
struct Band {
    double mean = 0, min = 0, max = 0;
};
Band lossBand(double s, double q);
// Level totals of the current period and every total of the period dialog:
// only for S > 0, d = sqrt(Q) / (4 S) is computed in double precision and held
// in single precision, the factors 1 - 2d and 1 + 2d are formed in single
// precision and multiplied by S in double precision; otherwise minimum =
// maximum = S. The results stay double (100 with Q = 16 gives the minimum
// 98.00000190734863).
struct BandF {
    double mean = 0, min = 0, max = 0;
};
BandF lossBandF(double s, double q);
// The band of a sum kept in single precision (the compensator and reactor
// modules): d = 0 when S is 0, otherwise sqrt(Q) in double precision over 4 S
// in single precision, the quotient held in single precision; minimum
// (1 - 2d) S and maximum (1 + 2d) S formed in single precision. For S > 0 the
// figures are lossBandF's held in single precision; a negative S keeps the
// formula (its band stays around S).
struct FloatBand {
    float mean = 0, min = 0, max = 0;
};
FloatBand lossBandSingle(float s, float q);
// A sum kept in single precision with its squared spreads and its band
// (lossBandSingle), worked out again after every row that adds to it.
struct SumF {
    float s = 0, mn = 0, mx = 0, q = 0;
    // Adds a row's loss (the sum formed in double, held in single) and its
    // squared spread.
    void add(double dw, float spread2);
    bool finite() const;
};

// A value as a text stream writes a double by default: at most six
// significant digits, no trailing zeros, exponent form from 1e+06 and below
// 1e-04 (12.5, 0.123457, 1.5e+06); never "-0".
QString streamForm(double x);

} // namespace core
