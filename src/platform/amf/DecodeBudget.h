#pragma once

// Running totals of one decoding context against its limits, shared by an AMF0 reader and the
// AMF3 reader it switches to.

#include "platform/amf/ByteReader.h"
#include "platform/amf/Limits.h"
#include "platform/amf/Value.h"

namespace platform::amf::detail {

struct DecodeBudget {
    DecodeLimits limits;
    qsizetype elements = 0;
    qsizetype payload = 0;
    // Whether the context holds a weak back edge, and whether a repeated member name replaced a
    // value. Together they may have left part of a graph without a strong owner (GraphOwnership).
    bool weakEdges = false;
    bool replacedMembers = false;

    void reset() {
        elements = payload = 0;
        weakEdges = replacedMembers = false;
    }
    bool ownershipInDoubt() const { return weakEdges && replacedMembers; }

    void addElements(const ByteReader& in, qsizetype n = 1) {
        elements += n;
        if (elements > limits.maxElements)
            in.fail(QStringLiteral("more than %1 values in one message").arg(limits.maxElements));
    }
    void addPayload(const ByteReader& in, qsizetype n) {
        payload += n;
        if (payload > limits.maxPayloadBytes)
            in.fail(QStringLiteral("more than %1 bytes of strings and data in one message")
                        .arg(limits.maxPayloadBytes));
    }
    void enter(const ByteReader& in, int depth) const {
        if (depth > limits.maxDepth)
            in.fail(QStringLiteral("values nested deeper than %1").arg(limits.maxDepth));
    }
    // A reference to a finished container of the given height, placed at depth.
    void checkReference(const ByteReader& in, int depth, int height) const {
        if (depth + height - 1 > limits.maxDepth)
            in.fail(QStringLiteral("reference nests values deeper than %1").arg(limits.maxDepth));
    }
};

// One entry of an object reference table.
struct Slot {
    Value value;
    int height = 0;        // longest chain of containers below and including this one
    bool complete = false; // false while its members are still being read
};

} // namespace platform::amf::detail
