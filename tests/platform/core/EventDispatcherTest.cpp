/*
 * Checks how a dispatcher orders, repeats and drops listeners, and what a listener may do to the
 * dispatch that is calling it. Dispatch is synchronous, so the tests read the results straight
 * after dispatchEvent(). A lambda is registered under an owner address and a name, a member
 * function under its object and method. That key is what makes a repeated registration
 * recognisable and lets a listener be removed later, singly or with all others of its owner.
 */
#include "platform/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace platform;

namespace {

// Logs the method and the event type together, as in "B:x", so one list proves both who was called
// and in what order.
struct Recorder {
    QStringList calls;
    void onA(Event& e) { calls << "A:" + e.type; }
    void onB(Event& e) { calls << "B:" + e.type; }
};

// The type string goes to the base class, and listeners that take a ValueEvent& must be registered
// under this same TYPE.
class ValueEvent : public Event {
public:
    static inline const QString TYPE = QStringLiteral("value");
    explicit ValueEvent(int v) : Event(TYPE), value(v) {}
    int value;
};

} // namespace

TEST(EventDispatcher, CallsListenersInRegistrationOrderAndIgnoresRepeatedRegistration) {
    EventDispatcher d;
    Recorder r;
    // onB goes in before onA, so the expected order can only come from registration. The later
    // repeat neither adds a call nor moves onB to the end.
    d.addEventListener("x", &r, &Recorder::onB);
    d.addEventListener("x", &r, &Recorder::onA);
    d.addEventListener("x", &r, &Recorder::onB); // same pair again: no effect
    d.addEventListener("y", &r, &Recorder::onA);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(r.calls, QStringList({"B:x", "A:x"}));
    EXPECT_EQ(d.listenerCount("x"), 2);
    EXPECT_EQ(e.target, &d);
}

TEST(EventDispatcher, TypedMemberListenerReceivesPayload) {
    EventDispatcher d;
    struct Sink {
        int got = 0;
        void on(ValueEvent& e) { got = e.value; }
    } sink;
    d.addEventListener(ValueEvent::TYPE, &sink, &Sink::on);
    ValueEvent e(42);
    d.dispatchEvent(e);
    EXPECT_EQ(sink.got, 42);
}

TEST(EventDispatcher, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    EventDispatcher d;
    int late = 0;
    // The adder runs in both dispatches. The second time its registration repeats an existing key
    // and changes nothing, so late ends at 1.
    d.addEventListener("x", {&d, "adder"}, [&](Event&) {
        d.addEventListener("x", {&late, "late"}, [&](Event&) { ++late; });
    });
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(late, 0);
    d.dispatchEvent(e);
    EXPECT_EQ(late, 1);
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchIsNotCalled) {
    EventDispatcher d;
    int second = 0;
    // This listener is registered first and therefore runs first. The removal has to count within
    // the dispatch already under way.
    d.addEventListener("x", {&d, "first"}, [&](Event&) { d.removeEventListener("x", {&second, "second"}); });
    d.addEventListener("x", {&second, "second"}, [&](Event&) { ++second; });
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(second, 0);
}

TEST(EventDispatcher, ErrorFromListenerReachesTheCallerAndStopsTheDispatch) {
    EventDispatcher d;
    bool later = false;
    d.addEventListener("x", {&d, "thrower"}, [](Event&) { throw std::runtime_error("boom"); });
    d.addEventListener("x", {&later, "later"}, [&](Event&) { later = true; });
    Event e("x");
    EXPECT_THROW(d.dispatchEvent(e), std::runtime_error);
    EXPECT_FALSE(later);
}

TEST(EventDispatcher, RemoveListenersOfOwner) {
    EventDispatcher d;
    Recorder r;
    d.addEventListener("x", &r, &Recorder::onA);
    d.addEventListener("y", &r, &Recorder::onB);
    d.removeListenersOf(&r);
    EXPECT_FALSE(d.hasEventListener("x"));
    EXPECT_FALSE(d.hasEventListener("y"));
}

TEST(EventDispatcher, PreventDefaultOnlyForCancelableEvents) {
    EventDispatcher d;
    d.addEventListener("x", {&d, "p"}, [](Event& e) { e.preventDefault(); });
    // Without the cancelable flag preventDefault() has no effect and dispatchEvent() returns true.
    // The second event sets the flag through its third argument, and false then reports that the
    // default was prevented.
    Event plain("x");
    EXPECT_TRUE(d.dispatchEvent(plain));
    Event cancelable("x", false, true);
    EXPECT_FALSE(d.dispatchEvent(cancelable));
}

// Whichever of answer and fault comes first is handled; both listeners go.
TEST(EventDispatcher, ListenOnceRemovesAnswerAndFaultListeners) {
    struct Case {
        const char* first;
        int answers, faults;
    };
    // With "result" first, the events are result, result, fault, and only the first counts: 1
    // answer, 0 faults. With "fault" first they are fault, result, fault, which gives 0 and 1.
    for (const Case& c : {Case{"result", 1, 0}, Case{"fault", 0, 1}}) {
        EventDispatcher d;
        int answers = 0, faults = 0;
        listenOnce(
            d, "result", [&](Event&) { ++answers; }, "fault", [&](Event&) { ++faults; });
        Event first(c.first), result("result"), fault("fault");
        d.dispatchEvent(first);
        d.dispatchEvent(result);
        d.dispatchEvent(fault);
        EXPECT_EQ(answers, c.answers) << c.first;
        EXPECT_EQ(faults, c.faults) << c.first;
        EXPECT_FALSE(d.hasEventListener("result"));
        EXPECT_FALSE(d.hasEventListener("fault"));
    }
}

TEST(EventDispatcher, ListenOnceCanBeCancelled) {
    EventDispatcher d;
    int answers = 0;
    auto cancel = listenOnce(d, "result", [&](Event&) { ++answers; }, "fault", {});
    // The returned function removes both listeners, including the one for "fault" that was given
    // an empty handler.
    cancel();
    Event e("result");
    d.dispatchEvent(e);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(d.hasEventListener("fault"));
}
