#pragma once
// Figures of the benchmark programs: a process's memory from /proc and the
// time since a timer's last reading.
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "core/globals.h"

namespace bench {

// A "VmHWM:" (peak) or "VmRSS:" line of /proc/self/status, in kB; -1 when unknown.
inline long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Milliseconds since the last reading; restarts the timer.
inline double ms(QElapsedTimer &t)
{
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}

// A module dialog of enterprise `nom` built as the main window builds it
// ("Южные ЭС", the program title), shown without its application modality
// and painted once.
template <class D>
D *openShown(int nom, int tper, int god)
{
    QString nob = QStringLiteral("Южные ЭС");
    QString ao = QString::fromUtf8(core::programTitle);
    auto *d = new D(nom, nob, god, tper, ao, nullptr);
    d->setWindowModality(Qt::NonModal);
    d->show();
    QApplication::processEvents();
    d->grab(); // everything that is shown is painted once
    return d;
}

// This benchmark program run again with `args` in a process of its own (its
// output passed through); its exit code.
inline int runAgain(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    return p.exitCode();
}

// The main of a benchmark over table sizes: with a size argument it runs
// that size; without, it runs 1,000 and 10,000 rows, each in a process of its
// own, so that each peak of memory is its own.
inline int mainBySize(int argc, char **argv, int (*runSize)(int))
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        return runSize(QString::fromLocal8Bit(argv[1]).toInt());
    int rc = 0;
    for (const char *n : {"1000", "10000"})
        rc |= runAgain({QString::fromLatin1(n)});
    return rc;
}

} // namespace bench
