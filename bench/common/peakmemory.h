#pragma once
// Peak resident memory of this process so far (VmHWM of /proc/self/status),
// in kB; -1 when it cannot be read.
#include <QByteArray>
#include <QFile>

inline long peakMemoryKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
