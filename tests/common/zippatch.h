#pragma once
// Damage done to a zip's central directory, for tests of damaged workbooks:
// the stated name length of an entry, a byte of its name, its flags. The
// local headers and the data stay as they are.
#include <QByteArray>

namespace zippatch {

inline int get16(const QByteArray &z, int at)
{
    return int(uchar(z[at])) | int(uchar(z[at + 1])) << 8;
}

inline void put16(QByteArray &z, int at, int v)
{
    z[at] = char(v & 0xff);
    z[at + 1] = char((v >> 8) & 0xff);
}

// Offset of the central header of entry `index` (from 0), or -1.
inline int centralHeader(const QByteArray &z, int index)
{
    const int end = z.lastIndexOf("PK\x05\x06");
    if (end < 0 || end + 22 > z.size())
        return -1;
    int at = int(quint32(uchar(z[end + 16])) | quint32(uchar(z[end + 17])) << 8 | quint32(uchar(z[end + 18])) << 16 |
                 quint32(uchar(z[end + 19])) << 24);
    for (int i = 0; at >= 0 && at + 46 <= z.size(); ++i) {
        if (z.mid(at, 4) != "PK\x01\x02")
            return -1;
        if (i == index)
            return at;
        at += 46 + get16(z, at + 28) + get16(z, at + 30) + get16(z, at + 32);
    }
    return -1;
}

// The bytes from entry `index`'s name to the end of the file (-1: no entry).
inline int nameRoom(const QByteArray &z, int index)
{
    const int at = centralHeader(z, index);
    return at < 0 ? -1 : z.size() - (at + 46);
}

inline QByteArray entryName(const QByteArray &z, int index)
{
    const int at = centralHeader(z, index);
    return at < 0 ? QByteArray() : z.mid(at + 46, get16(z, at + 28));
}

// The name length the central header of entry `index` states.
inline bool setNameLength(QByteArray &z, int index, int length)
{
    const int at = centralHeader(z, index);
    if (at < 0)
        return false;
    put16(z, at + 28, length);
    return true;
}

// Byte `pos` of entry `index`'s name in the central directory.
inline bool setNameByte(QByteArray &z, int index, int pos, char byte)
{
    const int at = centralHeader(z, index);
    if (at < 0 || pos >= get16(z, at + 28))
        return false;
    z[at + 46 + pos] = byte;
    return true;
}

// Marks entry `index`'s name as UTF-8 (general purpose flag bit 11).
inline bool markUtf8(QByteArray &z, int index)
{
    const int at = centralHeader(z, index);
    if (at < 0)
        return false;
    put16(z, at + 8, get16(z, at + 8) | 0x0800);
    return true;
}

} // namespace zippatch
