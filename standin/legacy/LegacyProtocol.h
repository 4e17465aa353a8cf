/*
 * Keeps the protocol's names in one place, so that the room code and the wire agree on each
 * spelling. State that must reach late joiners goes into slots of shared objects, while events go
 * out as callbacks, either to one connection or through "users_so". The texts are matched by the
 * client, so changing one breaks it without a build error.
 */
#pragma once

#include <QString>

// Names of the older room application's protocol: its shared objects and their slots, and the
// callbacks the server makes on the client (on the connection or as "users_so" messages).
namespace standin::legacy::protocol {

inline const QString TIMER_SO = QStringLiteral("timer_so");
// LegacyRoom::broadcast() sends its messages through this object.
inline const QString USERS_SO = QStringLiteral("users_so");
inline const QString POLL_SO = QStringLiteral("poll_so");
inline const QString CURSOR_SO = QStringLiteral("cursor_so");
inline const QString RECORDING_SO = QStringLiteral("recording_so");
inline const QString DRAWING_SO = QStringLiteral("drawing_so");

// In "timer_so": the current speaker.
inline const QString SLOT_SPEAKER = QStringLiteral("speaker");
// In "timer_so": the seconds left of the turn, or -1 when turns have no time limit.
inline const QString SLOT_TIMER = QStringLiteral("timer");
inline const QString SLOT_POLLING_ON = QStringLiteral("pollingOn");
inline const QString SLOT_SAVE_RECORDING = QStringLiteral("saveRecording");

// The stream the speaker publishes and everyone else plays.
inline const QString SPEAKERS_STREAM = QStringLiteral("speakers");

namespace callback {
// Takes the chat history as one text with its lines joined by line feeds.
inline const QString SET_HISTORY = QStringLiteral("setHistory");
inline const QString CHAT_DISABLE = QStringLiteral("chatDisable");
inline const QString CHAT_ADMIN = QStringLiteral("chatAdmin");
inline const QString CHAT_ADMIN_CLOSE = QStringLiteral("chatAdminClose");
inline const QString REDIRECT_TO_LOBBY = QStringLiteral("redirectToLobby");
inline const QString DISABLE_SPEAK_BTN = QStringLiteral("disableSpeakBtn");
inline const QString RESET_STREAM = QStringLiteral("resetStream");
inline const QString CLEAR_VIEWERS = QStringLiteral("clearViewers");
inline const QString UPDATE_FILES = QStringLiteral("updateFiles");
inline const QString HAND_INPUT = QStringLiteral("handInput");
inline const QString SHOW_CURSOR = QStringLiteral("showCursor");
inline const QString SET_VIDEO_VOLUME = QStringLiteral("setVideoVolume");
inline const QString SET_SPEAKER_VOLUME = QStringLiteral("setSpeakerVolume");
inline const QString LOAD_VIDEO = QStringLiteral("loadVideo");
inline const QString LOAD_FILE = QStringLiteral("loadFile");
inline const QString LOAD_WEBPAGE = QStringLiteral("loadWebpage");
inline const QString CLOSE = QStringLiteral("close");
inline const QString MUTE_USER = QStringLiteral("muteUser");
inline const QString EJECT_USER = QStringLiteral("ejectUser");
inline const QString UPDATE_USER = QStringLiteral("updateUser");
// For callbacks ending in "_01" the whole name, suffix included, is the key looked up in the
// client's interface flags before the room's join and member list code sends them.
inline const QString UPDATE_SERVER_INTERFACE = QStringLiteral("updateServerInterface_01");
// An admin who is also a moderator is listed here and not in the moderators' list.
inline const QString UPDATE_ADMINS = QStringLiteral("updateAdmins_01");
inline const QString UPDATE_MODERATORS = QStringLiteral("updateModerators_01");
inline const QString UPDATE_OBSERVERS = QStringLiteral("updateObservers_01");
// Takes the video's name and a position in seconds; clients without it get "loadVideo" with the
// name alone.
inline const QString LOAD_VIDEO_AT = QStringLiteral("loadVideo_01");
inline const QString UPDATE_ROOM = QStringLiteral("updateRoom");
// Takes the queued screen names, the current speaker first, and a flag for whether the queue
// changed.
inline const QString SPEAKERS_FROM_SERVER = QStringLiteral("speakersFromSrvr");
inline const QString MSG_FROM_SERVER = QStringLiteral("msgFromSrvr");
inline const QString MSG_FROM_SERVER_PRIVATE = QStringLiteral("msgFromSrvrPrivate");
inline const QString START_SPEAKING = QStringLiteral("startSpeaking");
inline const QString STOP_SPEAKING = QStringLiteral("stopSpeaking");
} // namespace callback

} // namespace standin::legacy::protocol
