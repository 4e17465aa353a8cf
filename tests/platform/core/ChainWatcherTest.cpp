/*
 * Checks property paths such as root.next.next.name that are watched from a root object down to a
 * value at the end. The tests bind a lambda or a target property to a path, change the leaf, a
 * link or the root, and compare what was delivered. Binding already delivers the current value, so
 * the expected lists open with it before any change is made. Node objects report through observer
 * events, PlainNode only through its NOTIFY signal.
 */
#include "platform/core/ChainWatcher.h"
#include "ObservableTestTypes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

// root.next.next.name over three observable nodes.
struct Chain {
    // The links are raw pointers that own nothing, so the nodes live and die together here. Tests
    // declare their watcher after the chain, so the watcher goes first.
    Node root, middle, leaf;
    Chain() {
        root.setNext(&middle);
        middle.setNext(&leaf);
        leaf.setName("first");
    }
};

} // namespace

TEST(ChainWatcher, CallsAtOnceAndOnEveryChangeOfTheLeaf) {
    Chain c;
    QVariantList seen;
    auto w = ChainWatcher::bindSetter(&c.root, "next.next.name", [&](const QVariant& v) { seen << v; });
    c.leaf.setName("second");
    EXPECT_EQ(seen, QVariantList({"first", "second"}));
    EXPECT_EQ(w->value(), "second");
}

TEST(ChainWatcher, RefiresWhenAMiddleLinkIsReplaced) {
    Chain c;
    Node otherMiddle, otherLeaf;
    otherLeaf.setName("other");
    otherMiddle.setNext(&otherLeaf);
    QVariantList seen;
    auto w = ChainWatcher::bindSetter(&c.root, "next.next.name", [&](const QVariant& v) { seen << v; });
    // One write moves both the middle and the leaf, yet it gives a single call, with "other".
    c.root.setNext(&otherMiddle);
    EXPECT_EQ(seen, QVariantList({"first", "other"}));
    // The old leaf is no longer watched; the new one is.
    c.leaf.setName("ignored");
    otherLeaf.setName("followed");
    EXPECT_EQ(seen, QVariantList({"first", "other", "followed"}));
}

TEST(ChainWatcher, MissingLinkGivesAnEmptyValue) {
    Chain c;
    QVariantList seen;
    auto w = ChainWatcher::bindSetter(&c.root, "next.next.name", [&](const QVariant& v) { seen << v; });
    // The leaf still exists but can't be reached, and the setter is told so with an invalid
    // QVariant instead of not being called.
    c.middle.setNext(nullptr);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_FALSE(seen[1].isValid());
    // Linking the same leaf again counts as a change from missing to "first", although its name
    // was never written.
    c.middle.setNext(&c.leaf);
    EXPECT_EQ(seen.last(), "first");
}

TEST(ChainWatcher, DestroyedLinkCountsAsMissing) {
    Node root;
    auto middle = std::make_unique<Node>();
    Node leaf;
    leaf.setName("x");
    middle->setNext(&leaf);
    root.setNext(middle.get());
    QVariantList seen;
    auto w = ChainWatcher::bindSetter(&root, "next.next.name", [&](const QVariant& v) { seen << v; });
    // No setNext runs here, so the news must come from the destruction itself. Root keeps the old
    // address, and nothing may follow that link afterwards.
    middle.reset();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_FALSE(seen[1].isValid());
}

TEST(ChainWatcher, UnwatchStopsCallsAndResetMovesTheRoot) {
    Chain a, b;
    b.leaf.setName("b");
    QVariantList seen;
    auto w = ChainWatcher::bindSetter(&a.root, "next.next.name", [&](const QVariant& v) { seen << v; });
    // Moving the root delivers the new chain's value at once, which is why b's leaf was renamed
    // beforehand: "b" can't be mistaken for a's "first".
    w->reset(&b.root);
    a.leaf.setName("not followed");
    EXPECT_EQ(seen, QVariantList({"first", "b"}));
    w->unwatch();
    b.leaf.setName("after unwatch");
    EXPECT_EQ(seen.size(), 2);
}

TEST(ChainWatcher, FollowsPlainQObjectsThroughNotifySignals) {
    Node root;
    PlainNode plain;
    plain.setName("p1");
    root.setNext(&plain);
    QVariantList seen;
    auto w = ChainWatcher::bindSetter(&root, "next.name", [&](const QVariant& v) { seen << v; });
    plain.setName("p2");
    EXPECT_EQ(seen, QVariantList({"p1", "p2"}));
}

TEST(ChainWatcher, BindPropertyWritesTheTarget) {
    Chain c;
    PlainNode target;
    // Node declares name without a WRITE function, so the target that is written by property name
    // has to be a PlainNode.
    auto w = ChainWatcher::bindProperty(&target, "name", &c.root, "next.next.name");
    EXPECT_EQ(target.name(), "first");
    c.leaf.setName("bound");
    EXPECT_EQ(target.name(), "bound");
}

TEST(ChainWatcher, HandlerErrorReachesTheWriter) {
    Chain c;
    // Binding calls the handler straight away. Without this flag it would throw there, outside the
    // EXPECT_THROW below.
    bool armed = false;
    auto w = ChainWatcher::bindSetter(&c.root, "next.next.name", [&](const QVariant&) {
        if (armed)
            throw std::runtime_error("handler");
    });
    armed = true;
    EXPECT_THROW(c.leaf.setName("x"), std::runtime_error);
}

TEST(WatcherList, ClearDropsEveryWatcher) {
    Chain c;
    int calls = 0;
    WatcherList list;
    list.add(ChainWatcher::bindSetter(&c.root, "next.next.name", [&](const QVariant&) { ++calls; }));
    list.add(ChainWatcher::bindSetter(&c.root, "next", [&](const QVariant&) { ++calls; }));
    EXPECT_EQ(calls, 2);
    list.clear();
    c.leaf.setName("y");
    // Cutting the first link would concern both watched paths, so a watcher left in the list would
    // show up in the count.
    c.root.setNext(nullptr);
    EXPECT_EQ(calls, 2);
}
