#pragma once

#include "app/FormVariables.h"

namespace app {

class Hero;

// The hero form that saves a site page, in the services' field order. The site web service's form
// always marks the page completed and active and carries the version; the room-creation service's
// takes both flags from the record and has no version.
enum class HeroFormKind { SiteService, RoomCreation };
FormPairs heroForm(const Hero& hero, HeroFormKind kind);

} // namespace app
