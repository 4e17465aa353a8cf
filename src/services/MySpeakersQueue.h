#pragma once

#include "roomapi/datamodel/SpeakersQueue.h"

namespace services {

// The session's speakers-queue row: beside the room's own fields it keeps the speakers after the
// current and the next one, as a list of their own that is replaced whenever the speaker list is
// re-sorted.
class MySpeakersQueue : public roomapi::SpeakersQueue {
    Q_OBJECT
    Q_PROPERTY(roomapi::EntityCollection* RemainingSpeakersList READ RemainingSpeakersList NOTIFY
                   RemainingSpeakersListChanged)
public:
    MySpeakersQueue();
    ~MySpeakersQueue() override;

    roomapi::EntityCollection* RemainingSpeakersList() const { return m_remaining; }

signals:
    void RemainingSpeakersListChanged();

private:
    void onSpeakerListRefreshed();

    roomapi::EntityCollection* m_remaining = nullptr; // a child of this row
};

} // namespace services
