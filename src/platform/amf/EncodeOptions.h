#pragma once

namespace platform::amf {

struct EncodeOptions {
    // Off: every string, traits block and object is written inline, which decoders that share or
    // reset their tables across the values of one message read alike (the safe choice for RTMP and
    // remoting). A value that contains a cycle then cannot be written and the writer throws.
    // On: repeated strings, traits and objects (the same node) are sent as references, within the
    // writer's context (until reset()); cycles are written as references.
    bool references = false;
};

} // namespace platform::amf
