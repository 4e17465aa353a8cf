#pragma once

#include <QLoggingCategory>

// Every logging category of the project, in one place, named halvex.<layer>.<area>. Each is on from
// info up; debug traces (named after the operation) are turned on with QT_LOGGING_RULES, for example
// "halvex.roomapi.*.debug=true". The one name outside the pattern, "UncaughtException", is the
// system's own.

// platform
Q_DECLARE_LOGGING_CATEGORY(lcRuntime)    // halvex.platform.runtime: device detection, opening URLs
Q_DECLARE_LOGGING_CATEGORY(lcRtmp)       // halvex.platform.rtmp: connection outcomes, hostile input
Q_DECLARE_LOGGING_CATEGORY(lcRtmpServer) // halvex.platform.rtmpserver: the server side dropping clients
Q_DECLARE_LOGGING_CATEGORY(lcRemoting)   // halvex.platform.remoting: AMF remoting over HTTP
Q_DECLARE_LOGGING_CATEGORY(lcMedia)      // halvex.platform.media: devices, codec set-up and errors

// foundation
Q_DECLARE_LOGGING_CATEGORY(lcUncaughtException) // UncaughtException: "{id}. {message}\n {stack}"

// roomapi
Q_DECLARE_LOGGING_CATEGORY(lcRoomApi) // halvex.roomapi.api: the room API's operations

// services
Q_DECLARE_LOGGING_CATEGORY(lcSession)   // halvex.services.session
Q_DECLARE_LOGGING_CATEGORY(lcLogger)    // halvex.services.logger: the remote logger
Q_DECLARE_LOGGING_CATEGORY(lcErrors)    // halvex.services.errors
Q_DECLARE_LOGGING_CATEGORY(lcReconnect) // halvex.services.reconnect
Q_DECLARE_LOGGING_CATEGORY(lcGateway)   // halvex.services.gateway
Q_DECLARE_LOGGING_CATEGORY(lcLegacy)    // halvex.services.legacy
Q_DECLARE_LOGGING_CATEGORY(lcResources) // halvex.services.resources: the texts registry and its gateway
Q_DECLARE_LOGGING_CATEGORY(lcAssets)    // halvex.services.assets: the assets gateway and upload

// app
Q_DECLARE_LOGGING_CATEGORY(lcController) // halvex.app.controller
Q_DECLARE_LOGGING_CATEGORY(lcSites)      // halvex.app.sites

// ui
Q_DECLARE_LOGGING_CATEGORY(lcShell) // halvex.ui.shell
Q_DECLARE_LOGGING_CATEGORY(lcKit)   // halvex.ui.kit
Q_DECLARE_LOGGING_CATEGORY(lcLobby) // halvex.ui.lobby: the site list, its social login
Q_DECLARE_LOGGING_CATEGORY(lcRoom)  // halvex.ui.room: the room screens, video metadata and layout traces
Q_DECLARE_LOGGING_CATEGORY(lcAssetWindows) // halvex.ui.assets: the asset windows and the video-asset loader

// the stand-in services
Q_DECLARE_LOGGING_CATEGORY(lcStandin) // halvex.standin
Q_DECLARE_LOGGING_CATEGORY(
    lcStandinHttp) // halvex.standin.http: the HTTP gate refusing or timing out requests
