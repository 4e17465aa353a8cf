#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

// Whether a missing peer or device fails the test instead of skipping it: when the environment
// variable CI is set, since CI installs every peer (ffmpeg, rtmpdump, nginx's RTMP module,
// bytearray-node) and starts a sound server.
bool peersRequired();

inline std::string peerText(const QString& what) {
    return what.toStdString();
}
inline std::string peerText(const char* what) {
    return what;
}
inline std::string peerText(const std::string& what) {
    return what;
}

} // namespace testsupport

// In a test body or SetUp(): when `available` is false, skips the test (shown as skipped by ctest)
// or, under CI, fails it. Returns from the calling function either way.
#define HALVEX_REQUIRE_PEER(available, what)                                                                 \
    do {                                                                                                     \
        if (!(available)) {                                                                                  \
            if (::testsupport::peersRequired())                                                              \
                FAIL() << ::testsupport::peerText(what) << " is missing, and CI requires every peer";        \
            else                                                                                             \
                GTEST_SKIP() << ::testsupport::peerText(what) << " is missing";                              \
        }                                                                                                    \
    } while (false)
