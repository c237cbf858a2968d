#include "numbers.h"

#include <QRegularExpression>
#include <QtGlobal>
#include <cmath>
#include <limits>

namespace core {

namespace {

// From 2^52 on a double holds whole numbers only.
constexpr double kNoFraction = 4503599627370496.0;

// -0.0 and +0.0 compare equal, but only +0.0 prints without a sign.
inline double plainZero(double x)
{
    return x == 0.0 ? 0.0 : x;
}

// "-0.00", "-0,0", "-0" become the unsigned text: a value that rounds to zero
// is shown as zero.
QString dropNegativeZero(QString text)
{
    if (!text.startsWith(QLatin1Char('-')))
        return text;
    for (int i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() ? c != QLatin1Char('0') : c != QLatin1Char('.') && c != QLatin1Char(','))
            return text; // a figure, or no number at all ("-inf")
    }
    return text.mid(1);
}

} // namespace

double roundHalf(double x, int n)
{
    if (!std::isfinite(x) || std::fabs(x) >= kNoFraction)
        return plainZero(x);
    const double a = static_cast<double>(static_cast<qint64>(std::pow(10.0, n) + 0.5));
    const double r = x > 0 ? std::floor(a * x + 0.5) / a : std::ceil(a * x - 0.5) / a;
    return plainZero(r);
}

double roundFrac(double x, int n)
{
    // A huge value has no fraction left to round, and it would not fit the
    // 64-bit integer part below; NaN and infinities come back as they are.
    if (!std::isfinite(x) || std::fabs(x) >= kNoFraction)
        return plainZero(x);
    const double k = x < 0 ? -1.0 : 1.0;
    const qint64 i = static_cast<qint64>(x); // toward zero
    const double f = x - static_cast<double>(i);
    const double p = std::pow(10.0, n);
    const double r = std::trunc(p * f + 0.5 * k) / p;
    return plainZero(static_cast<double>(i) + r);
}

QString roundsText(double x, int n)
{
    QString text = QString::number(roundFrac(x, n), 'f', n);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return dropNegativeZero(text);
}

QString fixed2(double x)
{
    return dropNegativeZero(QString::number(x, 'f', 2));
}

QString shortest2(double x)
{
    QString text = QString::number(x, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return dropNegativeZero(text);
}

QString streamForm(double x)
{
    return dropNegativeZero(QString::number(x, 'g', 6));
}

int wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

double pointNumber(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

float finiteFloat(double x)
{
    if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(std::numeric_limits<float>::max()))
        return 0.0f;
    const float f = static_cast<float>(x);
    return x != 0.0 && f == 0.0f ? 0.0f : f;
}

double toNumber(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = pointNumber(t);
    return std::isfinite(v) ? v : 0.0;
}

float toNumberF(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return finiteFloat(pointNumber(t));
}

NumberText readNumber(const QString &text, double *value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok && std::isfinite(v)) {
        if (value)
            *value = v;
        return NumberText::Number;
    }
    if (ok)
        return NumberText::NotFinite; // "inf", "nan"
    // Qt refuses a number out of the range of a double; a text of that shape
    // is a damaged number, not a text.
    static const QRegularExpression numeric(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    const QRegularExpressionMatch m = numeric.match(text);
    if (!m.hasMatch())
        return NumberText::NotNumber;
    // Qt refuses both ends of the range; tell them apart by the order of
    // magnitude: above 1 it overflowed, below it is too small and reads as 0.
    const QString mantissa = m.captured(1);
    const int point = mantissa.indexOf(QLatin1Char('.'));
    const int intDigits = point < 0 ? mantissa.size() : point;
    int order = 0; // power of ten of the first significant digit, plus one
    bool zero = true;
    for (int i = 0; i < mantissa.size(); ++i) {
        const QChar c = mantissa.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char('0'))
            continue;
        order = i < intDigits ? intDigits - i : intDigits - i + 1;
        zero = false;
        break;
    }
    if (zero) {
        if (value)
            *value = 0.0;
        return NumberText::Number;
    }
    const QString expText = m.captured(2).mid(1);
    bool expOk = false;
    const qlonglong exp = expText.isEmpty() ? 0 : expText.toLongLong(&expOk);
    const bool negative = expText.startsWith(QLatin1Char('-'));
    if ((!expText.isEmpty() && !expOk && !negative) || (expOk && exp + order > 0) || (expText.isEmpty() && order > 0))
        return NumberText::NotFinite;
    if (value)
        *value = 0.0;
    return NumberText::Number;
}

Band lossBand(double s, double q)
{
    Band b;
    b.mean = s;
    const double d = s == 0.0 ? 0.0 : std::sqrt(q) / (4.0 * s);
    b.min = (1.0 - 2.0 * d) * s;
    b.max = (1.0 + 2.0 * d) * s;
    return b;
}

BandF lossBandF(double s, double q)
{
    BandF b;
    b.mean = s;
    b.min = s;
    b.max = s;
    if (s > 0.0) {
        const float d = static_cast<float>(std::sqrt(q) / (4.0 * s));
        const float lo = 1.0f - 2.0f * d;
        const float hi = 1.0f + 2.0f * d;
        b.min = static_cast<double>(lo) * s;
        b.max = static_cast<double>(hi) * s;
    }
    return b;
}

FloatBand lossBandSingle(float s, float q)
{
    FloatBand b;
    b.mean = s;
    float d = 0.0f;
    if (s != 0.0f)
        d = static_cast<float>(std::sqrt(static_cast<double>(q)) / static_cast<double>(4.0f * s));
    b.min = (1.0f - 2.0f * d) * s;
    b.max = (1.0f + 2.0f * d) * s;
    return b;
}

void SumF::add(double dw, float spread2)
{
    s = static_cast<float>(static_cast<double>(s) + dw);
    q = q + spread2;
    const FloatBand b = lossBandSingle(s, q);
    mn = b.min;
    mx = b.max;
}

bool SumF::finite() const
{
    return std::isfinite(s) && std::isfinite(mn) && std::isfinite(mx) && std::isfinite(q);
}

} // namespace core
