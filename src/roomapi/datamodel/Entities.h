#pragma once

// The room database and every row class.
#include "roomapi/datamodel/RoomEntities.h"
#include "roomapi/datamodel/RoomMember.h"
#include "roomapi/datamodel/RoomState.h"
#include "roomapi/datamodel/SpeakersQueue.h"
