/*
 * Appends integers to a QByteArray and reads them back one byte at a time, so host byte order and
 * alignment do not matter. The readers check no bounds: callers make sure beforehand that enough
 * bytes are there.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Big-endian (and the two little-endian) field helpers of the RTMP wire format.
namespace platform::rtmp::bytes {

inline void putU8(QByteArray& out, quint32 v) {
    out.append(char(v & 0xFF));
}
inline void putU16(QByteArray& out, quint32 v) {
    const char b[2] = {char(v >> 8), char(v)};
    out.append(b, 2);
}
// Bits above the low 24 are dropped without notice: 0x01020304 is written as 02 03 04.
inline void putU24(QByteArray& out, quint32 v) {
    const char b[3] = {char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 3);
}
inline void putU32(QByteArray& out, quint32 v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}
inline void putU32LE(QByteArray& out, quint32 v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.append(b, 4);
}

// The cast to uchar matters where char is signed: a byte of FF would otherwise widen to 0xFFFFFFFF
// and overwrite the higher bytes.
inline quint32 u16(const char* p) {
    auto u = reinterpret_cast<const uchar*>(p);
    return quint32(u[0]) << 8 | u[1];
}
inline quint32 u24(const char* p) {
    auto u = reinterpret_cast<const uchar*>(p);
    return quint32(u[0]) << 16 | quint32(u[1]) << 8 | u[2];
}
inline quint32 u32(const char* p) {
    auto u = reinterpret_cast<const uchar*>(p);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | u[3];
}
inline quint32 u32le(const char* p) {
    auto u = reinterpret_cast<const uchar*>(p);
    return quint32(u[3]) << 24 | quint32(u[2]) << 16 | quint32(u[1]) << 8 | u[0];
}

} // namespace platform::rtmp::bytes
