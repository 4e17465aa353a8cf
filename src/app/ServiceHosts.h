#pragma once

#include <QString>

namespace app {

// The hosts of the hosted service for this run. The build names them (HALVEX_WEB_HOST,
// HALVEX_MEDIA_HOST); the environment variables of the same names replace them at start, so the
// app can be pointed at another deployment, or a test's own stand-in on free ports, without a
// rebuild. The client settings' addresses and the "Room" bundle's addresses follow.
class ServiceHosts {
public:
    static inline const char* WEB_HOST_VARIABLE = "HALVEX_WEB_HOST";
    static inline const char* MEDIA_HOST_VARIABLE = "HALVEX_MEDIA_HOST";

    // An empty host keeps the build's. False, with `error` set and nothing changed, when a given host
    // is not an absolute http(s) (web) or rtmp (media) address without a path, query or fragment.
    static bool apply(const QString& webHost, const QString& mediaHost, QString* error = nullptr);
    // apply() with the environment's variables; a bad one is reported as a warning and ignored.
    static void applyEnvironment();

    static bool isValidHost(const QString& host, const QStringList& schemes);
};

} // namespace app
