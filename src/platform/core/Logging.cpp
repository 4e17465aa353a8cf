/*
 * Defines the logging categories that the header declares, all through one macro so that they
 * share a default level. Debug messages are off until a filter rule turns them on, while info,
 * warnings and critical messages pass. A category needs its line here as well as its declaration,
 * or code that logs to it will not link.
 */
#include "platform/core/Logging.h"

// One default level for all: info and above.
#define HALVEX_CATEGORY(name, text) Q_LOGGING_CATEGORY(name, text, QtInfoMsg)

// Filter rules match the quoted text, not the variable: "halvex.platform.rtmp.debug=true" leaves
// rtmpserver unchanged, while "halvex.platform.rtmp*.debug=true" covers both.
HALVEX_CATEGORY(lcRuntime, "halvex.platform.runtime")
HALVEX_CATEGORY(lcRtmp, "halvex.platform.rtmp")
HALVEX_CATEGORY(lcRtmpServer, "halvex.platform.rtmpserver")
HALVEX_CATEGORY(lcRemoting, "halvex.platform.remoting")
HALVEX_CATEGORY(lcMedia, "halvex.platform.media")

HALVEX_CATEGORY(lcUncaughtException, "UncaughtException")

HALVEX_CATEGORY(lcRoomApi, "halvex.roomapi.api")

HALVEX_CATEGORY(lcSession, "halvex.services.session")
HALVEX_CATEGORY(lcLogger, "halvex.services.logger")
HALVEX_CATEGORY(lcErrors, "halvex.services.errors")
HALVEX_CATEGORY(lcReconnect, "halvex.services.reconnect")
HALVEX_CATEGORY(lcGateway, "halvex.services.gateway")
HALVEX_CATEGORY(lcLegacy, "halvex.services.legacy")
HALVEX_CATEGORY(lcResources, "halvex.services.resources")
HALVEX_CATEGORY(lcAssets, "halvex.services.assets")

HALVEX_CATEGORY(lcController, "halvex.app.controller")
HALVEX_CATEGORY(lcSites, "halvex.app.sites")

HALVEX_CATEGORY(lcShell, "halvex.ui.shell")
HALVEX_CATEGORY(lcKit, "halvex.ui.kit")
HALVEX_CATEGORY(lcLobby, "halvex.ui.lobby")
HALVEX_CATEGORY(lcRoom, "halvex.ui.room")
HALVEX_CATEGORY(lcAssetWindows, "halvex.ui.assets")

HALVEX_CATEGORY(lcStandin, "halvex.standin")
HALVEX_CATEGORY(lcStandinHttp, "halvex.standin.http")
