#pragma once
// Small helpers of the benchmark programs: a value of /proc/self/status
// ("VmHWM:" is the peak resident memory) and a lap timer.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

namespace bench {

// The value in kB of a /proc/self/status line such as "VmHWM:"; -1 when missing.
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

// Milliseconds since the timer's last start, and starts it again.
inline double ms(QElapsedTimer &t)
{
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}

} // namespace bench
