/*
 * Gives each text of the bundle a lasting object that a view can bind to, reached by name through
 * a property, by key through pair(), or in the whole list. The constructor creates the pairs in
 * table order; from then on the list stays as it is and changes show in the pairs' values, which
 * is why the properties are CONSTANT. Named accessors and key lookups read the same list, so the
 * order of the key table is the contract that holds the class together. The static Bind and
 * BindSetter pass a pair's value on and need no Resources object.
 */
#pragma once

#include "services/ResourcePair.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
// Forward-declared to keep the watcher's header out of this one. Code that receives a unique_ptr
// from Bind or BindSetter must include platform/core/ChainWatcher.h itself, since destroying the
// pointer needs the complete type.
class ChainWatcher;
}

namespace services {

// An incomplete type is enough for the vector of unique_ptr declared below as long as the
// constructor and destructor stay out of line. Moving either body into this header would require
// the full definition here.
class ResourceWatcher;

// The room library's own texts: one observable pair per key of the bundle "Halvex", each pair's
// value following the resource bundles' text for its key along the locale chain (none while no
// bundle of the chain holds the key). `_Properties` holds the 158 pairs in key order; each pair is
// also the property of the same name.
class Resources : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QList<services::ResourcePair*> _Properties READ _Properties CONSTANT)
    Q_PROPERTY(services::ResourcePair* RoomTitleLabel_Text READ RoomTitleLabel_Text CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* SpeakersQueueTitleLabel_Text READ SpeakersQueueTitleLabel_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* TextChatTitleLabel_Text READ TextChatTitleLabel_Text CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* SpeakersQueue_NextLabel_Text READ SpeakersQueue_NextLabel_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* LiveSupportChat_Title READ LiveSupportChat_Title CONSTANT)
    Q_PROPERTY(services::ResourcePair* AdministratorTitleLabel_Singular_Text READ
                   AdministratorTitleLabel_Singular_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* AdministratorTitleLabel_Singular_ToolTip READ
                   AdministratorTitleLabel_Singular_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AdministratorTitleLabel_Plural_Text READ
                   AdministratorTitleLabel_Plural_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* AdministratorTitleLabel_Plural_ToolTip READ
                   AdministratorTitleLabel_Plural_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AdminLiveSupportChat_Title READ AdminLiveSupportChat_Title CONSTANT)
    Q_PROPERTY(services::ResourcePair* AskToSpeakButton_Label_AskToSpeak READ
                   AskToSpeakButton_Label_AskToSpeak CONSTANT)
    Q_PROPERTY(services::ResourcePair* AskToSpeakButton_ToolTip_AskToSpeak READ
                   AskToSpeakButton_ToolTip_AskToSpeak CONSTANT)
    Q_PROPERTY(services::ResourcePair* AskToSpeakButton_Label_LeaveSpeakersQueue READ
                   AskToSpeakButton_Label_LeaveSpeakersQueue CONSTANT)
    Q_PROPERTY(services::ResourcePair* AskToSpeakButton_ToolTip_LeaveSpeakersQueue READ
                   AskToSpeakButton_ToolTip_LeaveSpeakersQueue CONSTANT)
    Q_PROPERTY(services::ResourcePair* AskToSpeakButton_Label_StopSpeaking READ
                   AskToSpeakButton_Label_StopSpeaking CONSTANT)
    Q_PROPERTY(services::ResourcePair* AskToSpeakButton_ToolTip_StopSpeaking READ
                   AskToSpeakButton_ToolTip_StopSpeaking CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_Title READ AssetsManager_Title CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* AssetsManager_FilesTab_Label READ AssetsManager_FilesTab_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_FileNameColumn_HeaderText READ
                   AssetsManager_FilesTab_FileNameColumn_HeaderText CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_FileUrlColumn_HeaderText READ
                   AssetsManager_FilesTab_FileUrlColumn_HeaderText CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_ThumbnailUrlColumn_HeaderText READ
                   AssetsManager_FilesTab_ThumbnailUrlColumn_HeaderText CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_DisplayButton_Label READ
                   AssetsManager_FilesTab_DisplayButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_DisplayButton_ToolTip READ
                   AssetsManager_FilesTab_DisplayButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_RemoveButton_Label READ
                   AssetsManager_FilesTab_RemoveButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_RemoveButton_ToolTip READ
                   AssetsManager_FilesTab_RemoveButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_UploadButton_Label READ
                   AssetsManager_FilesTab_UploadButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_UploadButton_ToolTip READ
                   AssetsManager_FilesTab_UploadButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_UploadProgressBar_Label READ
                   AssetsManager_FilesTab_UploadProgressBar_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_FilesTab_UploadProgressBar_ToolTip READ
                   AssetsManager_FilesTab_UploadProgressBar_ToolTip CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* AssetsManager_WebPagesTab_Label READ AssetsManager_WebPagesTab_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_WebPagesTab_UrlColumn_HeaderText READ
                   AssetsManager_WebPagesTab_UrlColumn_HeaderText CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_WebPagesTab_DisplayButton_Label READ
                   AssetsManager_WebPagesTab_DisplayButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_WebPagesTab_DisplayButton_ToolTip READ
                   AssetsManager_WebPagesTab_DisplayButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_WebPagesTab_RemoveButton_Label READ
                   AssetsManager_WebPagesTab_RemoveButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_WebPagesTab_RemoveButton_ToolTip READ
                   AssetsManager_WebPagesTab_RemoveButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_WebPagesTab_AddUrlButton_Label READ
                   AssetsManager_WebPagesTab_AddUrlButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_WebPagesTab_AddUrlButton_ToolTip READ
                   AssetsManager_WebPagesTab_AddUrlButton_ToolTip CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* AssetsManager_VideosTab_Label READ AssetsManager_VideosTab_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_VideosTab_VideoNameColumn_HeaderText READ
                   AssetsManager_VideosTab_VideoNameColumn_HeaderText CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_VideosTab_DisplayButton_Label READ
                   AssetsManager_VideosTab_DisplayButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_VideosTab_DisplayButton_ToolTip READ
                   AssetsManager_VideosTab_DisplayButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_VideosTab_RemoveButton_Label READ
                   AssetsManager_VideosTab_RemoveButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_VideosTab_RemoveButton_ToolTip READ
                   AssetsManager_VideosTab_RemoveButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_VideosTab_UploadButton_Label READ
                   AssetsManager_VideosTab_UploadButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_VideosTab_UploadButton_ToolTip READ
                   AssetsManager_VideosTab_UploadButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_VideosTab_UploadProgressBar_Label READ
                   AssetsManager_VideosTab_UploadProgressBar_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManager_VideosTab_UploadProgressBar_ToolTip READ
                   AssetsManager_VideosTab_UploadProgressBar_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManagerButton_Label READ AssetsManagerButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* AssetsManagerButton_ToolTip READ AssetsManagerButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* CamSettingsButton_Label READ CamSettingsButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* CamSettingsButton_ToolTip READ CamSettingsButton_ToolTip CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* ClearSpeakersQueueButton_Label READ ClearSpeakersQueueButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* ClearSpeakersQueueButton_ToolTip READ ClearSpeakersQueueButton_ToolTip
                   CONSTANT)
    Q_PROPERTY(services::ResourcePair* CloseAssetsButton_Label READ CloseAssetsButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* CloseAssetsButton_ToolTip READ CloseAssetsButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* CloseDiscussionButton_Label READ CloseDiscussionButton_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* CloseDiscussionButton_ToolTip READ CloseDiscussionButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* DisableTextChatButton_Label_Enable READ
                   DisableTextChatButton_Label_Enable CONSTANT)
    Q_PROPERTY(services::ResourcePair* DisableTextChatButton_ToolTip_Enable READ
                   DisableTextChatButton_ToolTip_Enable CONSTANT)
    Q_PROPERTY(services::ResourcePair* DisableTextChatButton_Label_Disable READ
                   DisableTextChatButton_Label_Disable CONSTANT)
    Q_PROPERTY(services::ResourcePair* DisableTextChatButton_ToolTip_Disable READ
                   DisableTextChatButton_ToolTip_Disable CONSTANT)
    Q_PROPERTY(services::ResourcePair* EjectUserButton_Label READ EjectUserButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* EjectUserButton_ToolTip READ EjectUserButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* EnableHandPollButton_Label_Enable READ
                   EnableHandPollButton_Label_Enable CONSTANT)
    Q_PROPERTY(services::ResourcePair* EnableHandPollButton_ToolTip_Enable READ
                   EnableHandPollButton_ToolTip_Enable CONSTANT)
    Q_PROPERTY(services::ResourcePair* EnableHandPollButton_Label_Disable READ
                   EnableHandPollButton_Label_Disable CONSTANT)
    Q_PROPERTY(services::ResourcePair* EnableHandPollButton_ToolTip_Disable READ
                   EnableHandPollButton_ToolTip_Disable CONSTANT)
    Q_PROPERTY(services::ResourcePair* EnterQueueButton_Label READ EnterQueueButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* EnterQueueButton_ToolTip READ EnterQueueButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* ExitRoomButton_Label READ ExitRoomButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* ExitRoomButton_ToolTip READ ExitRoomButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* InterruptAndKickSpeakerButton_Label READ
                   InterruptAndKickSpeakerButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* InterruptAndKickSpeakerButton_ToolTip READ
                   InterruptAndKickSpeakerButton_ToolTip CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* InterruptSpeakerButton_Label READ InterruptSpeakerButton_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* InterruptSpeakerButton_ToolTip READ InterruptSpeakerButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_Title READ LoginWindow_Title CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* LoginWindow_ScreenName_Label READ LoginWindow_ScreenName_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_RoomName_Label READ LoginWindow_RoomName_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_ServerUrl_Label READ LoginWindow_ServerUrl_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_VideoUrl_Label READ LoginWindow_VideoUrl_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_Role_Label READ LoginWindow_Role_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* LoginWindow_Role_Observer_Label READ LoginWindow_Role_Observer_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_Role_Participant_Label READ
                   LoginWindow_Role_Participant_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_Role_Moderator_Label READ LoginWindow_Role_Moderator_Label
                   CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_Role_Administrator_Label READ
                   LoginWindow_Role_Administrator_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* LoginWindow_LoginButton_Label READ LoginWindow_LoginButton_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* LoginWindow_LoginButton_ToolTip READ LoginWindow_LoginButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_PlaybackButton_Label READ LoginWindow_PlaybackButton_Label
                   CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_PlaybackButton_ToolTip READ
                   LoginWindow_PlaybackButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_StandAlonePlaybackButton_Label READ
                   LoginWindow_StandAlonePlaybackButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* LoginWindow_StandAlonePlaybackButton_ToolTip READ
                   LoginWindow_StandAlonePlaybackButton_ToolTip CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* LoginWindow_LoginFailed_Title READ LoginWindow_LoginFailed_Title CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* LoginWindow_LoginFailed_Text READ LoginWindow_LoginFailed_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* MicSettingsButton_Label READ MicSettingsButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* MicSettingsButton_ToolTip READ MicSettingsButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* ModeratorTitleLabel_Singular_Text READ
                   ModeratorTitleLabel_Singular_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* ModeratorTitleLabel_Singular_ToolTip READ
                   ModeratorTitleLabel_Singular_ToolTip CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* ModeratorTitleLabel_Plural_Text READ ModeratorTitleLabel_Plural_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* ModeratorTitleLabel_Plural_ToolTip READ
                   ModeratorTitleLabel_Plural_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* MuteUserButton_Label READ MuteUserButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* MuteUserButton_ToolTip READ MuteUserButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* NextSpeakerButton_Label READ NextSpeakerButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* NextSpeakerButton_ToolTip READ NextSpeakerButton_ToolTip CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* ParticipantsViewTitleLabel_Text READ ParticipantsViewTitleLabel_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* PlaybackToolBar_PlayButton_Play_Label READ
                   PlaybackToolBar_PlayButton_Play_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* PlaybackToolBar_PlayButton_Play_ToolTip READ
                   PlaybackToolBar_PlayButton_Play_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* PlaybackToolBar_PlayButton_Pause_Label READ
                   PlaybackToolBar_PlayButton_Pause_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* PlaybackToolBar_PlayButton_Pause_ToolTip READ
                   PlaybackToolBar_PlayButton_Pause_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* PositionInSpeakersQueueLabel_NotInQueue_Text READ
                   PositionInSpeakersQueueLabel_NotInQueue_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* PositionInSpeakersQueueLabel_NotInQueue_ToolTip READ
                   PositionInSpeakersQueueLabel_NotInQueue_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* PositionInSpeakersQueueLabel_Speaking_Text READ
                   PositionInSpeakersQueueLabel_Speaking_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* PositionInSpeakersQueueLabel_Speaking_ToolTip READ
                   PositionInSpeakersQueueLabel_Speaking_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* PositionInSpeakersQueueLabel_Waiting_Text READ
                   PositionInSpeakersQueueLabel_Waiting_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* PositionInSpeakersQueueLabel_Waiting_ToolTip READ
                   PositionInSpeakersQueueLabel_Waiting_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* PrivateChatSendButton_Label READ PrivateChatSendButton_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* PrivateChatSendButton_ToolTip READ PrivateChatSendButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* PublicChatSendButton_Label READ PublicChatSendButton_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* PublicChatSendButton_ToolTip READ PublicChatSendButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* RaiseHandButton_Label_Raise READ RaiseHandButton_Label_Raise CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* RaiseHandButton_ToolTip_Raise READ RaiseHandButton_ToolTip_Raise CONSTANT)
    Q_PROPERTY(services::ResourcePair* RaiseHandButton_Label_Lower READ RaiseHandButton_Label_Lower CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* RaiseHandButton_ToolTip_Lower READ RaiseHandButton_ToolTip_Lower CONSTANT)
    Q_PROPERTY(services::ResourcePair* RequestLiveSupportButton_Label_Request READ
                   RequestLiveSupportButton_Label_Request CONSTANT)
    Q_PROPERTY(services::ResourcePair* RequestLiveSupportButton_ToolTip_Request READ
                   RequestLiveSupportButton_ToolTip_Request CONSTANT)
    Q_PROPERTY(services::ResourcePair* RequestLiveSupportButton_Label_Cancel READ
                   RequestLiveSupportButton_Label_Cancel CONSTANT)
    Q_PROPERTY(services::ResourcePair* RequestLiveSupportButton_ToolTip_Cancel READ
                   RequestLiveSupportButton_ToolTip_Cancel CONSTANT)
    Q_PROPERTY(services::ResourcePair* ResetTimerButton_Label READ ResetTimerButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* ResetTimerButton_ToolTip READ ResetTimerButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* ResetUserStreamButton_Label READ ResetUserStreamButton_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* ResetUserStreamButton_ToolTip READ ResetUserStreamButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* ShowCursorButton_Label_Show READ ShowCursorButton_Label_Show CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* ShowCursorButton_ToolTip_Show READ ShowCursorButton_ToolTip_Show CONSTANT)
    Q_PROPERTY(services::ResourcePair* ShowCursorButton_Label_Hide READ ShowCursorButton_Label_Hide CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* ShowCursorButton_ToolTip_Hide READ ShowCursorButton_ToolTip_Hide CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* ShowWhiteboardButton_Label_Show READ ShowWhiteboardButton_Label_Show CONSTANT)
    Q_PROPERTY(services::ResourcePair* ShowWhiteboardButton_ToolTip_Show READ
                   ShowWhiteboardButton_ToolTip_Show CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* ShowWhiteboardButton_Label_Hide READ ShowWhiteboardButton_Label_Hide CONSTANT)
    Q_PROPERTY(services::ResourcePair* ShowWhiteboardButton_ToolTip_Hide READ
                   ShowWhiteboardButton_ToolTip_Hide CONSTANT)
    Q_PROPERTY(services::ResourcePair* SpeakerTimeComboBox30_Label READ SpeakerTimeComboBox30_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* SpeakerTimeComboBox60_Label READ SpeakerTimeComboBox60_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* SpeakerTimeComboBox120_Label READ SpeakerTimeComboBox120_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* SpeakerTimeComboBox180_Label READ SpeakerTimeComboBox180_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* SpeakerTimeComboBox300_Label READ SpeakerTimeComboBox300_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* SpeakerTimeComboBoxUnlimited_Label READ
                   SpeakerTimeComboBoxUnlimited_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* SpeakerTimerLabel_NoSpeaker_Text READ SpeakerTimerLabel_NoSpeaker_Text
                   CONSTANT)
    Q_PROPERTY(services::ResourcePair* SpeakerTimerLabel_NoSpeaker_ToolTip READ
                   SpeakerTimerLabel_NoSpeaker_ToolTip CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* SpeakerTimerLabel_NoLimit_Text READ SpeakerTimerLabel_NoLimit_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* SpeakerTimerLabel_NoLimit_ToolTip READ
                   SpeakerTimerLabel_NoLimit_ToolTip CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* SpeakerTimerLabel_TimeLeft_Text READ SpeakerTimerLabel_TimeLeft_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* SpeakerTimerLabel_TimeLeft_ToolTip READ
                   SpeakerTimerLabel_TimeLeft_ToolTip CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* SpeakerVolumePopUpButton_Label READ SpeakerVolumePopUpButton_Label CONSTANT)
    Q_PROPERTY(services::ResourcePair* SpeakerVolumePopUpButton_ToolTip READ SpeakerVolumePopUpButton_ToolTip
                   CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* StartLiveSupportButton_Label READ StartLiveSupportButton_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* StartLiveSupportButton_ToolTip READ StartLiveSupportButton_ToolTip CONSTANT)
    Q_PROPERTY(services::ResourcePair* VideoWindow_LocateVideoError_Text READ
                   VideoWindow_LocateVideoError_Text CONSTANT)
    Q_PROPERTY(services::ResourcePair* VideoWindow_LocateVideoError_Title READ
                   VideoWindow_LocateVideoError_Title CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* VideoVolumePopUpButton_Label READ VideoVolumePopUpButton_Label CONSTANT)
    Q_PROPERTY(
        services::ResourcePair* VideoVolumePopUpButton_ToolTip READ VideoVolumePopUpButton_ToolTip CONSTANT)

public:
    // The bundle name handed to the string lookup of each pair, so all pairs read from the same
    // bundle. As an inline variable it can be defined in the header and still be a single object
    // across the program.
    static inline const QString BUNDLE_NAME = QStringLiteral("Halvex");
    // The constructor uses this count only to reserve space, so a wrong value would not change
    // which pairs are created. The size that decides is that of the array returned by
    // resourceTexts(), also 158, and the two have to be changed together to stay true.
    static constexpr int kKeyCount = 158;

    // Creates all pairs and their bindings before it returns, so the named accessors and pair()
    // can be used right after construction. A second Resources object gets its own pairs and
    // bindings but shares the static key list and key index with the first.
    explicit Resources(QObject* parent = nullptr);
    // The members go before the QObject base, and m_bindings goes before m_pairs because members
    // are destroyed in reverse order of declaration. The watchers that write to the pairs are
    // therefore gone before the list of pairs is released.
    ~Resources() override;

    // Returns a QList by value, which is implicitly shared and cheap to copy. A caller that adds
    // or removes entries changes its own copy and leaves m_pairs alone, but the pointers in it
    // still lead to the same pairs, so deleting one would break the accessors here.
    QList<ResourcePair*> _Properties() const { return m_pairs; }
    // Looks up the key's table position in a hash and reads m_pairs at that position. The match is
    // exact and case-sensitive, and an unknown key gives nullptr, so callers with keys from
    // outside must check the result. The named accessors skip this lookup and use fixed positions
    // instead. For example, the key found at position 16 yields the same object as
    // AssetsManager_Title().
    ResourcePair* pair(const QString& key) const;

    // The keys in registry order, and the built-in English text of each (none for the two keys
    // that have none).
    static const QStringList& keys();
    // Reads the built-in table directly and ignores the bundles and the current locale, so the
    // result can differ from the value of the pair for the same key. An unknown key and a known
    // key without English text both give a null QString; a caller that must tell them apart has to
    // check keys() as well.
    static QString englishText(const QString& key);

    // Keep a property, or call a setter, with the pair's value: at once and at every change.
    static std::unique_ptr<platform::ChainWatcher> Bind(QObject* target, const char* property,
                                                        ResourcePair* pair);
    // The setter receives a null QString when the pair holds no value, so it is called in that
    // case too and has to accept an empty text. It is moved into the watcher's callback, so
    // whatever it captures by reference or pointer must live as long as the returned watcher can
    // call it. It must hold a callable, because calling an empty std::function throws. The caller
    // owns the watcher and destroys it by dropping the pointer.
    static std::unique_ptr<platform::ChainWatcher> BindSetter(std::function<void(const QString&)> setter,
                                                              ResourcePair* pair);

    // Each accessor from here on reads a fixed position, which must equal the position of the key
    // of the same name in the table. QList::at checks its range only by assertion, so a wrong
    // number inside the range silently returns another text. Inserting a key at position 3, for
    // instance, would move the present entries 3 to 157 up by one and require each of those
    // accessors to be renumbered, while a key added at the end leaves them all valid.
    ResourcePair* RoomTitleLabel_Text() const { return m_pairs.at(0); }
    ResourcePair* SpeakersQueueTitleLabel_Text() const { return m_pairs.at(1); }
    ResourcePair* TextChatTitleLabel_Text() const { return m_pairs.at(2); }
    ResourcePair* SpeakersQueue_NextLabel_Text() const { return m_pairs.at(3); }
    ResourcePair* LiveSupportChat_Title() const { return m_pairs.at(4); }
    // Four entries made of two forms with a text and a tooltip each. The plural form lies two
    // positions after the singular one: the text moves from 5 to 7 and the tooltip from 6 to 8.
    ResourcePair* AdministratorTitleLabel_Singular_Text() const { return m_pairs.at(5); }
    ResourcePair* AdministratorTitleLabel_Singular_ToolTip() const { return m_pairs.at(6); }
    ResourcePair* AdministratorTitleLabel_Plural_Text() const { return m_pairs.at(7); }
    ResourcePair* AdministratorTitleLabel_Plural_ToolTip() const { return m_pairs.at(8); }
    // A single title without a tooltip partner, which shifts the rhythm of the table. Before it
    // the tooltips sit at even positions (6 and 8), after it at odd ones (11, 13 and 15), so
    // whether a position is odd or even does not tell what kind of text it holds.
    ResourcePair* AdminLiveSupportChat_Title() const { return m_pairs.at(9); }
    // Three states of one button, each a label followed by its tooltip. Counting the states from
    // 0, the label is at 10 + 2 * state and the tooltip one further: the third state,
    // StopSpeaking, gives 10 + 4 = 14 and 15. A fourth state placed here would push everything
    // from 16 on.
    ResourcePair* AskToSpeakButton_Label_AskToSpeak() const { return m_pairs.at(10); }
    ResourcePair* AskToSpeakButton_ToolTip_AskToSpeak() const { return m_pairs.at(11); }
    ResourcePair* AskToSpeakButton_Label_LeaveSpeakersQueue() const { return m_pairs.at(12); }
    ResourcePair* AskToSpeakButton_ToolTip_LeaveSpeakersQueue() const { return m_pairs.at(13); }
    ResourcePair* AskToSpeakButton_Label_StopSpeaking() const { return m_pairs.at(14); }
    ResourcePair* AskToSpeakButton_ToolTip_StopSpeaking() const { return m_pairs.at(15); }
    // Starts a block of 31 entries that ends at 46: this title, then 12 entries for the files tab
    // (17 to 28), 8 for the web pages tab (29 to 36) and 10 for the videos tab (37 to 46). The
    // tabs differ in length, so a position in one cannot be turned into a position in another by
    // one fixed step.
    ResourcePair* AssetsManager_Title() const { return m_pairs.at(16); }
    // The tab's own label comes first, followed by three column headers at 18 to 20 that have no
    // tooltips. The label and tooltip pairs therefore begin at 21, four positions after the tab
    // label.
    ResourcePair* AssetsManager_FilesTab_Label() const { return m_pairs.at(17); }
    ResourcePair* AssetsManager_FilesTab_FileNameColumn_HeaderText() const { return m_pairs.at(18); }
    ResourcePair* AssetsManager_FilesTab_FileUrlColumn_HeaderText() const { return m_pairs.at(19); }
    ResourcePair* AssetsManager_FilesTab_ThumbnailUrlColumn_HeaderText() const { return m_pairs.at(20); }
    // Four label and tooltip pairs in the order display, remove, upload, progress bar. The videos
    // tab repeats this order exactly 18 positions later: the display label at 21 has its
    // counterpart at 39, and the progress bar tooltip at 28 has its counterpart at 46. Keep the
    // two runs in step when adding a control to both.
    ResourcePair* AssetsManager_FilesTab_DisplayButton_Label() const { return m_pairs.at(21); }
    ResourcePair* AssetsManager_FilesTab_DisplayButton_ToolTip() const { return m_pairs.at(22); }
    ResourcePair* AssetsManager_FilesTab_RemoveButton_Label() const { return m_pairs.at(23); }
    ResourcePair* AssetsManager_FilesTab_RemoveButton_ToolTip() const { return m_pairs.at(24); }
    ResourcePair* AssetsManager_FilesTab_UploadButton_Label() const { return m_pairs.at(25); }
    ResourcePair* AssetsManager_FilesTab_UploadButton_ToolTip() const { return m_pairs.at(26); }
    ResourcePair* AssetsManager_FilesTab_UploadProgressBar_Label() const { return m_pairs.at(27); }
    ResourcePair* AssetsManager_FilesTab_UploadProgressBar_ToolTip() const { return m_pairs.at(28); }
    // This tab has just one column header, so its button pairs start two positions after the tab
    // label, at 31, and not four as in the files tab. There are three pairs and no progress bar;
    // the third, at 35 and 36, belongs to the add button and takes the place that upload has in
    // the other tabs.
    ResourcePair* AssetsManager_WebPagesTab_Label() const { return m_pairs.at(29); }
    ResourcePair* AssetsManager_WebPagesTab_UrlColumn_HeaderText() const { return m_pairs.at(30); }
    ResourcePair* AssetsManager_WebPagesTab_DisplayButton_Label() const { return m_pairs.at(31); }
    ResourcePair* AssetsManager_WebPagesTab_DisplayButton_ToolTip() const { return m_pairs.at(32); }
    ResourcePair* AssetsManager_WebPagesTab_RemoveButton_Label() const { return m_pairs.at(33); }
    ResourcePair* AssetsManager_WebPagesTab_RemoveButton_ToolTip() const { return m_pairs.at(34); }
    ResourcePair* AssetsManager_WebPagesTab_AddUrlButton_Label() const { return m_pairs.at(35); }
    ResourcePair* AssetsManager_WebPagesTab_AddUrlButton_ToolTip() const { return m_pairs.at(36); }
    // One column header as in the web pages tab, but four control pairs as in the files tab, which
    // makes 1 + 1 + 8 = 10 entries. The last of them, at 46, also closes the block that
    // AssetsManager_Title opened at 16.
    ResourcePair* AssetsManager_VideosTab_Label() const { return m_pairs.at(37); }
    ResourcePair* AssetsManager_VideosTab_VideoNameColumn_HeaderText() const { return m_pairs.at(38); }
    ResourcePair* AssetsManager_VideosTab_DisplayButton_Label() const { return m_pairs.at(39); }
    ResourcePair* AssetsManager_VideosTab_DisplayButton_ToolTip() const { return m_pairs.at(40); }
    ResourcePair* AssetsManager_VideosTab_RemoveButton_Label() const { return m_pairs.at(41); }
    ResourcePair* AssetsManager_VideosTab_RemoveButton_ToolTip() const { return m_pairs.at(42); }
    ResourcePair* AssetsManager_VideosTab_UploadButton_Label() const { return m_pairs.at(43); }
    ResourcePair* AssetsManager_VideosTab_UploadButton_ToolTip() const { return m_pairs.at(44); }
    ResourcePair* AssetsManager_VideosTab_UploadProgressBar_Label() const { return m_pairs.at(45); }
    ResourcePair* AssetsManager_VideosTab_UploadProgressBar_ToolTip() const { return m_pairs.at(46); }
    // From here to 74 the table is an unbroken run of 14 label and tooltip pairs, with each label
    // at an odd position and its tooltip directly after it. A key without a partner inserted in
    // this run would not only move the later entries but also swap the odd and even places of
    // labels and tooltips, so an accessor left unchanged would show a tooltip as a label.
    ResourcePair* AssetsManagerButton_Label() const { return m_pairs.at(47); }
    ResourcePair* AssetsManagerButton_ToolTip() const { return m_pairs.at(48); }
    ResourcePair* CamSettingsButton_Label() const { return m_pairs.at(49); }
    ResourcePair* CamSettingsButton_ToolTip() const { return m_pairs.at(50); }
    ResourcePair* ClearSpeakersQueueButton_Label() const { return m_pairs.at(51); }
    ResourcePair* ClearSpeakersQueueButton_ToolTip() const { return m_pairs.at(52); }
    ResourcePair* CloseAssetsButton_Label() const { return m_pairs.at(53); }
    ResourcePair* CloseAssetsButton_ToolTip() const { return m_pairs.at(54); }
    ResourcePair* CloseDiscussionButton_Label() const { return m_pairs.at(55); }
    ResourcePair* CloseDiscussionButton_ToolTip() const { return m_pairs.at(56); }
    // Two states of one button, with Enable first and Disable two positions later. The state is
    // the suffix, not the leading word: DisableTextChatButton_Label_Enable is at 57 and
    // DisableTextChatButton_Label_Disable at 59. Confusing the two still compiles and returns a
    // valid pair, only with the text of the opposite state.
    ResourcePair* DisableTextChatButton_Label_Enable() const { return m_pairs.at(57); }
    ResourcePair* DisableTextChatButton_ToolTip_Enable() const { return m_pairs.at(58); }
    ResourcePair* DisableTextChatButton_Label_Disable() const { return m_pairs.at(59); }
    ResourcePair* DisableTextChatButton_ToolTip_Disable() const { return m_pairs.at(60); }
    ResourcePair* EjectUserButton_Label() const { return m_pairs.at(61); }
    ResourcePair* EjectUserButton_ToolTip() const { return m_pairs.at(62); }
    // Laid out like the text chat button six positions earlier, again with Enable before Disable,
    // although the leading word of the name is now the other one. The offset holds for all four
    // entries: 57 + 6 = 63 up to 60 + 6 = 66.
    ResourcePair* EnableHandPollButton_Label_Enable() const { return m_pairs.at(63); }
    ResourcePair* EnableHandPollButton_ToolTip_Enable() const { return m_pairs.at(64); }
    ResourcePair* EnableHandPollButton_Label_Disable() const { return m_pairs.at(65); }
    ResourcePair* EnableHandPollButton_ToolTip_Disable() const { return m_pairs.at(66); }
    // Four buttons with a single state follow, so each takes two positions and not four: 67, 69,
    // 71 and 73 are the labels.
    ResourcePair* EnterQueueButton_Label() const { return m_pairs.at(67); }
    ResourcePair* EnterQueueButton_ToolTip() const { return m_pairs.at(68); }
    ResourcePair* ExitRoomButton_Label() const { return m_pairs.at(69); }
    ResourcePair* ExitRoomButton_ToolTip() const { return m_pairs.at(70); }
    // Two button names that differ only by AndKick lie next to each other, the longer one first.
    // Both return the same type, so picking the wrong one is not caught by the compiler; the
    // labels are at 71 and 73.
    ResourcePair* InterruptAndKickSpeakerButton_Label() const { return m_pairs.at(71); }
    ResourcePair* InterruptAndKickSpeakerButton_ToolTip() const { return m_pairs.at(72); }
    ResourcePair* InterruptSpeakerButton_Label() const { return m_pairs.at(73); }
    ResourcePair* InterruptSpeakerButton_ToolTip() const { return m_pairs.at(74); }
    // Opens the 18 entries of the login window, 75 to 92: the title, four field labels (76 to 79),
    // the role label with its four choices (80 to 84), three button pairs (85 to 90) and the title
    // and text of the failure message (91 and 92). Apart from the buttons, none of them has a
    // tooltip.
    ResourcePair* LoginWindow_Title() const { return m_pairs.at(75); }
    ResourcePair* LoginWindow_ScreenName_Label() const { return m_pairs.at(76); }
    ResourcePair* LoginWindow_RoomName_Label() const { return m_pairs.at(77); }
    ResourcePair* LoginWindow_ServerUrl_Label() const { return m_pairs.at(78); }
    ResourcePair* LoginWindow_VideoUrl_Label() const { return m_pairs.at(79); }
    // The label of the role field comes first and its four choices follow at 81 to 84. Their order
    // is merely table order; nothing in this class links a position to the number of a role, so
    // code that maps a role to a text should name the accessor or the key and not compute an
    // offset from 80.
    ResourcePair* LoginWindow_Role_Label() const { return m_pairs.at(80); }
    ResourcePair* LoginWindow_Role_Observer_Label() const { return m_pairs.at(81); }
    ResourcePair* LoginWindow_Role_Participant_Label() const { return m_pairs.at(82); }
    ResourcePair* LoginWindow_Role_Moderator_Label() const { return m_pairs.at(83); }
    ResourcePair* LoginWindow_Role_Administrator_Label() const { return m_pairs.at(84); }
    // Three buttons with a label and a tooltip each, labels at 85, 87 and 89. The two playback
    // buttons differ in name only by StandAlone, and that one comes second.
    ResourcePair* LoginWindow_LoginButton_Label() const { return m_pairs.at(85); }
    ResourcePair* LoginWindow_LoginButton_ToolTip() const { return m_pairs.at(86); }
    ResourcePair* LoginWindow_PlaybackButton_Label() const { return m_pairs.at(87); }
    ResourcePair* LoginWindow_PlaybackButton_ToolTip() const { return m_pairs.at(88); }
    ResourcePair* LoginWindow_StandAlonePlaybackButton_Label() const { return m_pairs.at(89); }
    ResourcePair* LoginWindow_StandAlonePlaybackButton_ToolTip() const { return m_pairs.at(90); }
    // Here the title precedes the text. The other message of this kind,
    // VideoWindow_LocateVideoError, has them the other way round, with the text at 154 and the
    // title at 155, so code copied from one to the other must not rely on the order.
    ResourcePair* LoginWindow_LoginFailed_Title() const { return m_pairs.at(91); }
    ResourcePair* LoginWindow_LoginFailed_Text() const { return m_pairs.at(92); }
    // The run of label and tooltip pairs resumes here with labels at odd positions, and keeps that
    // rhythm through the moderator texts up to 102.
    ResourcePair* MicSettingsButton_Label() const { return m_pairs.at(93); }
    ResourcePair* MicSettingsButton_ToolTip() const { return m_pairs.at(94); }
    // The same four forms as the administrator texts at 5 to 8, each exactly 90 positions later: 5
    // + 90 = 95 for the singular text and 8 + 90 = 98 for the plural tooltip. The distance is a
    // result of the present table and changes as soon as a key is added between the two groups.
    ResourcePair* ModeratorTitleLabel_Singular_Text() const { return m_pairs.at(95); }
    ResourcePair* ModeratorTitleLabel_Singular_ToolTip() const { return m_pairs.at(96); }
    ResourcePair* ModeratorTitleLabel_Plural_Text() const { return m_pairs.at(97); }
    ResourcePair* ModeratorTitleLabel_Plural_ToolTip() const { return m_pairs.at(98); }
    ResourcePair* MuteUserButton_Label() const { return m_pairs.at(99); }
    ResourcePair* MuteUserButton_ToolTip() const { return m_pairs.at(100); }
    ResourcePair* NextSpeakerButton_Label() const { return m_pairs.at(101); }
    ResourcePair* NextSpeakerButton_ToolTip() const { return m_pairs.at(102); }
    // Another single text without a tooltip. It ends the run with labels at odd positions; from
    // 104 to 137 the labels are at even positions and the tooltips at odd ones, 17 pairs in all.
    ResourcePair* ParticipantsViewTitleLabel_Text() const { return m_pairs.at(103); }
    // Here the state stands before Label or ToolTip in the name, while the other two-state buttons
    // put it last. The layout is still the same: a state keeps its label and tooltip together, so
    // Play has 104 and 105 and Pause has 106 and 107.
    ResourcePair* PlaybackToolBar_PlayButton_Play_Label() const { return m_pairs.at(104); }
    ResourcePair* PlaybackToolBar_PlayButton_Play_ToolTip() const { return m_pairs.at(105); }
    ResourcePair* PlaybackToolBar_PlayButton_Pause_Label() const { return m_pairs.at(106); }
    ResourcePair* PlaybackToolBar_PlayButton_Pause_ToolTip() const { return m_pairs.at(107); }
    // Three states with a text and a tooltip each, placed like the ask-to-speak button: text at
    // 108 + 2 * state and tooltip one further. For the state Waiting, the third, that gives 108 +
    // 4 = 112 and 113.
    ResourcePair* PositionInSpeakersQueueLabel_NotInQueue_Text() const { return m_pairs.at(108); }
    ResourcePair* PositionInSpeakersQueueLabel_NotInQueue_ToolTip() const { return m_pairs.at(109); }
    ResourcePair* PositionInSpeakersQueueLabel_Speaking_Text() const { return m_pairs.at(110); }
    ResourcePair* PositionInSpeakersQueueLabel_Speaking_ToolTip() const { return m_pairs.at(111); }
    ResourcePair* PositionInSpeakersQueueLabel_Waiting_Text() const { return m_pairs.at(112); }
    ResourcePair* PositionInSpeakersQueueLabel_Waiting_ToolTip() const { return m_pairs.at(113); }
    // Separate entries for the private and the public send button, even if a bundle gives them the
    // same wording. Each pair is bound by its own key, so a bundle can change one without touching
    // the other.
    ResourcePair* PrivateChatSendButton_Label() const { return m_pairs.at(114); }
    ResourcePair* PrivateChatSendButton_ToolTip() const { return m_pairs.at(115); }
    ResourcePair* PublicChatSendButton_Label() const { return m_pairs.at(116); }
    ResourcePair* PublicChatSendButton_ToolTip() const { return m_pairs.at(117); }
    // The state Raise comes first, Lower two positions later. A view that switches state has to
    // change both label and tooltip, from 118 and 119 to 120 and 121, because each text is a pair
    // of its own and no pair knows about the state.
    ResourcePair* RaiseHandButton_Label_Raise() const { return m_pairs.at(118); }
    ResourcePair* RaiseHandButton_ToolTip_Raise() const { return m_pairs.at(119); }
    ResourcePair* RaiseHandButton_Label_Lower() const { return m_pairs.at(120); }
    ResourcePair* RaiseHandButton_ToolTip_Lower() const { return m_pairs.at(121); }
    // Again two states in four entries: Request at 122 and 123, Cancel at 124 and 125.
    ResourcePair* RequestLiveSupportButton_Label_Request() const { return m_pairs.at(122); }
    ResourcePair* RequestLiveSupportButton_ToolTip_Request() const { return m_pairs.at(123); }
    ResourcePair* RequestLiveSupportButton_Label_Cancel() const { return m_pairs.at(124); }
    ResourcePair* RequestLiveSupportButton_ToolTip_Cancel() const { return m_pairs.at(125); }
    // Two buttons with one state each, so the step of two leads here to another button and not to
    // another state: 126 is the label of the timer button and 128 that of the stream button.
    ResourcePair* ResetTimerButton_Label() const { return m_pairs.at(126); }
    ResourcePair* ResetTimerButton_ToolTip() const { return m_pairs.at(127); }
    ResourcePair* ResetUserStreamButton_Label() const { return m_pairs.at(128); }
    ResourcePair* ResetUserStreamButton_ToolTip() const { return m_pairs.at(129); }
    // The cursor and the whiteboard button both have a Show and a Hide state in the same order,
    // and the whiteboard entries follow exactly four positions later. The cursor's hide tooltip at
    // 133, for example, corresponds to the whiteboard's at 137.
    ResourcePair* ShowCursorButton_Label_Show() const { return m_pairs.at(130); }
    ResourcePair* ShowCursorButton_ToolTip_Show() const { return m_pairs.at(131); }
    ResourcePair* ShowCursorButton_Label_Hide() const { return m_pairs.at(132); }
    ResourcePair* ShowCursorButton_ToolTip_Hide() const { return m_pairs.at(133); }
    ResourcePair* ShowWhiteboardButton_Label_Show() const { return m_pairs.at(134); }
    ResourcePair* ShowWhiteboardButton_ToolTip_Show() const { return m_pairs.at(135); }
    ResourcePair* ShowWhiteboardButton_Label_Hide() const { return m_pairs.at(136); }
    ResourcePair* ShowWhiteboardButton_ToolTip_Hide() const { return m_pairs.at(137); }
    // Six labels without tooltips. The number in a name is part of the key and has no relation to
    // the position: the entry named 120 is at 140 and the one named 300 at 142. Because their
    // count is even, the texts that follow at 144 still start at an even position.
    ResourcePair* SpeakerTimeComboBox30_Label() const { return m_pairs.at(138); }
    ResourcePair* SpeakerTimeComboBox60_Label() const { return m_pairs.at(139); }
    ResourcePair* SpeakerTimeComboBox120_Label() const { return m_pairs.at(140); }
    ResourcePair* SpeakerTimeComboBox180_Label() const { return m_pairs.at(141); }
    ResourcePair* SpeakerTimeComboBox300_Label() const { return m_pairs.at(142); }
    ResourcePair* SpeakerTimeComboBoxUnlimited_Label() const { return m_pairs.at(143); }
    // Three states of the timer label, text and tooltip side by side: 144 + 2 * state, then one
    // further. The third state, TimeLeft, is therefore at 148 and 149.
    ResourcePair* SpeakerTimerLabel_NoSpeaker_Text() const { return m_pairs.at(144); }
    ResourcePair* SpeakerTimerLabel_NoSpeaker_ToolTip() const { return m_pairs.at(145); }
    ResourcePair* SpeakerTimerLabel_NoLimit_Text() const { return m_pairs.at(146); }
    ResourcePair* SpeakerTimerLabel_NoLimit_ToolTip() const { return m_pairs.at(147); }
    ResourcePair* SpeakerTimerLabel_TimeLeft_Text() const { return m_pairs.at(148); }
    ResourcePair* SpeakerTimerLabel_TimeLeft_ToolTip() const { return m_pairs.at(149); }
    // Similar in name to the video volume button, whose pair closes the table at 156 and 157. The
    // two are independent texts six positions apart and not two states of one control.
    ResourcePair* SpeakerVolumePopUpButton_Label() const { return m_pairs.at(150); }
    ResourcePair* SpeakerVolumePopUpButton_ToolTip() const { return m_pairs.at(151); }
    ResourcePair* StartLiveSupportButton_Label() const { return m_pairs.at(152); }
    ResourcePair* StartLiveSupportButton_ToolTip() const { return m_pairs.at(153); }
    // The text comes before the title here, so the lower position is the message body. Taking 154
    // for the title would put the body in the caption without any error.
    ResourcePair* VideoWindow_LocateVideoError_Text() const { return m_pairs.at(154); }
    ResourcePair* VideoWindow_LocateVideoError_Title() const { return m_pairs.at(155); }
    // The last pair of the table; its tooltip at 157 is kKeyCount - 1, the highest valid position.
    // A key added at the end of the table gets position 158, which needs a new property and
    // accessor here, a larger kKeyCount and a larger array type in ResourceTexts.h.
    ResourcePair* VideoVolumePopUpButton_Label() const { return m_pairs.at(156); }
    ResourcePair* VideoVolumePopUpButton_ToolTip() const { return m_pairs.at(157); }

private:
    // Appends exactly one pair and one binding per call, so the call order fixes the positions the
    // accessors depend on. Only the constructor calls it, once per key in table order; a further
    // call would add a pair that no named accessor reaches, and for a known key pair() would go on
    // returning the first one.
    void CreateResourcePair(const QString& key);

    // One pair per key, with the position equal to the key's index in the table. It is filled in
    // the constructor and not changed afterwards, which the fixed indices and the CONSTANT
    // properties rely on. The list holds plain pointers and does not delete the pairs when it is
    // destroyed.
    QList<ResourcePair*> m_pairs;
    // The watchers that write the bundle text into the pairs, in the same order as m_pairs.
    // Nothing reads them back; they are stored to keep them alive, since a unique_ptr dropped
    // after creation would destroy its watcher at once. Keep this member after m_pairs so that it
    // is destroyed first.
    std::vector<std::unique_ptr<ResourceWatcher>> m_bindings;
};

} // namespace services
