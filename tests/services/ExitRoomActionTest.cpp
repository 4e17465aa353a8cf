/*
 * Checks how the address for leaving a room is sorted into returning to the site list, opening a
 * browser or refusing.
 */
#include "services/ExitRoomAction.h"

#include <gtest/gtest.h>

namespace {

using services::ExitRoomAction;

TEST(ExitRoomAction, RelativeAddressesReturnHomeWebAddressesOpenAndTheRestIsRefused) {
    struct Case {
        const char* address;
        ExitRoomAction::Kind kind;
    };
    // To open, an address needs the http or https scheme, in any letter case, and a host:
    // "http:/no-host" lacks the host and is refused. "//elsewhere.example/path" has no scheme but
    // names another host, so it does not pass as relative like "/lobby?x=1" does. Blanks around an
    // address are ignored, but one inside the host leads to refusal.
    const Case cases[] = {
        {"/", ExitRoomAction::ReturnToSiteList},
        {"", ExitRoomAction::ReturnToSiteList},
        {"  /  ", ExitRoomAction::ReturnToSiteList},
        {"/lobby?x=1", ExitRoomAction::ReturnToSiteList},
        {"thanks.html", ExitRoomAction::ReturnToSiteList},
        {"https://example.org/after", ExitRoomAction::OpenInBrowser},
        {"HTTP://Example.org", ExitRoomAction::OpenInBrowser},
        {"http:/no-host", ExitRoomAction::Refuse},
        {"//elsewhere.example/path", ExitRoomAction::Refuse},
        {"javascript:alert(1)", ExitRoomAction::Refuse},
        {"file:///etc/passwd", ExitRoomAction::Refuse},
        {"mailto:host@example.org", ExitRoomAction::Refuse},
        {"brevant:?room=x", ExitRoomAction::Refuse},
        {"ftp://example.org/", ExitRoomAction::Refuse},
        {"http://exa mple.org/", ExitRoomAction::Refuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const ExitRoomAction action = services::exitRoomActionFor(QString::fromUtf8(c.address));
        EXPECT_EQ(action.kind, c.kind);
        // The action carries a URL only when the browser is to open, so callers have to look at
        // kind first.
        if (c.kind == ExitRoomAction::OpenInBrowser)
            EXPECT_EQ(action.url, QUrl(QString::fromUtf8(c.address)));
        else
            EXPECT_TRUE(action.url.isEmpty());
    }
}

} // namespace
