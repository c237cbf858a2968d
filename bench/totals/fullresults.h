/*
 * Builds the results XML in memory as one REZ root holding the nine levelled elements, then PIT,
 * PK and SNE, 231 attributes in all. Each value comes from one running counter times scale, so no
 * two attributes share a value, and a caller passing another scale gets a different file of the
 * same shape.
 */
#pragma once
// A results file with every attribute of every results element filled, each
// with its own value (the benchmarks' input).
#include <QByteArray>
#include <QList>

inline QByteArray fullResults(double scale = 1.37)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REZ>\n";
    int k = 1;
    // Each call takes the next k, so attribute order fixes every value: with the default scale the
    // first, pbc, is "1.37", the next, pbcmn, "2.74".
    const auto value = [&k, scale]() { return QByteArray::number(k++ * scale, 'f', 2); };
    // The empty level gives the bare name, so each element gets 5 levels × 3 suffixes = 15
    // attributes, such as pbc, pbcmn, pbcmx6, pbc35.
    const QList<QByteArray> levels = {"", "6", "35", "110", "220"};
    for (const char *e : {"PBC", "PIRM", "PG", "PTSNE", "PSHR", "PTR", "PTDGR", "PTUVL", "PTUKL"}) {
        const QByteArray p = QByteArray(e).toLower();
        out += "     <" + QByteArray(e);
        for (const QByteArray &l : levels)
            for (const char *s : {"", "mn", "mx"})
                out += " " + p + s + l + "=\"" + value() + "\"";
        // Only PTSNE adds these 16 further attributes after its 15 levelled ones.
        if (p == "ptsne")
            for (const char *n : {"ssn", "sdw", "sdwmx", "sdwmn", "ssn1", "sdw11", "sdwmn11", "sdwmx11", "ssn2",
                                  "sdw21", "sdwmn21", "sdwmx21", "ssn_6", "ssn_35", "ssn_110", "ssn_220"})
                out += QByteArray(" ") + n + "=\"" + value() + "\"";
        out += "/>\n";
    }
    out += "     <PIT";
    for (const QByteArray &l : QList<QByteArray>{"", "04", "6", "35", "110", "220"})
        for (const char *s : {"", "mn", "mx"})
            out += QByteArray(" pit") + s + l + "=\"" + value() + "\"";
    for (const char *g : {"tt", "tn", "ch", "bh", "pn", "rv", "pr"})
        for (const QByteArray &l : QList<QByteArray>{"", "04", "6", "35", "110", "220"})
            out += QByteArray(" pit") + g + l + "=\"" + value() + "\"";
    // Closes PIT and opens PK in one append.
    out += "/>\n     <PK";
    for (const QByteArray &l : QList<QByteArray>{"", "110", "220"})
        for (const char *s : {"", "mn", "mx"})
            out += QByteArray(" pk") + s + l + "=\"" + value() + "\"";
    out += "/>\n     <SNE";
    for (const char *n : {"wo", "wopu", "wtr", "wb", "wot", "wz", "wob", "wbb", "wsk", "wupr", "snesr"})
        out += QByteArray(" ") + n + "=\"" + value() + "\"";
    out += "/>\n</REZ>\n";
    return out;
}

