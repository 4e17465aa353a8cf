#pragma once

#include <QtGlobal>

namespace platform::amf {

// Caps on what one decoding context (one reader, until reset) accepts from the network. Each
// declared length is also checked against the bytes actually left, so a short buffer can never
// make the reader reserve memory for what it claims.

// Nesting of containers, counting reference edges too: a value may not reach deeper than this from
// its root. Our own data nests a handful of levels.
inline constexpr int kMaxDepth = 64;

// Values decoded per context, references included. A key frame of 20,000 rows is about 350,000.
inline constexpr qsizetype kMaxElements = 2'000'000;

// Bytes of strings, XML, byte arrays and vectors decoded inline per context. An RTMP message is
// at most 16 MiB; this bounds what one remoting body may make us hold.
inline constexpr qsizetype kMaxPayloadBytes = 64 * 1024 * 1024;

// Longest AMF3 string, XML text or byte array: the 28 bits a U29 length leaves.
inline constexpr quint32 kMaxAmf3Length = (1u << 28) - 1;

struct DecodeLimits {
    int maxDepth = kMaxDepth;
    qsizetype maxElements = kMaxElements;
    qsizetype maxPayloadBytes = kMaxPayloadBytes;
};

} // namespace platform::amf
