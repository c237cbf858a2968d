#pragma once
// Figures of the benchmark programs: a process's memory from /proc and the
// time since a timer's last reading.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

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

} // namespace bench
