/*
 * Checks what a property write on a Node sets off: the value is stored, the NOTIFY signal is
 * emitted and a PROPERTY_CHANGE event carries the old and new values to observers. Writing an
 * equal value or writing silently reaches neither audience.
 */
#include "ObservableTestTypes.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace platform;

TEST(Observable, WriteNotifiesQmlAndObserversWithOldAndNewValue) {
    Node n;
    QSignalSpy notify(&n, &Node::nameChanged);
    QList<std::tuple<QString, QVariant, QVariant>> reports;
    n.addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, {&reports, "r"}, [&](Event& e) {
        // Listeners receive the base type. The cast relies on events of this type being
        // PropertyChangeEvent objects.
        auto& p = static_cast<PropertyChangeEvent&>(e);
        EXPECT_EQ(p.source, &n);
        reports.append({p.property, p.oldValue, p.newValue});
    });
    n.setName("a");
    n.setName("a"); // unchanged: nothing
    n.setName("b");
    EXPECT_EQ(notify.count(), 2);
    ASSERT_EQ(reports.size(), 2);
    // The first old value is a valid QVariant holding an empty string, which is not the same as an
    // invalid QVariant.
    EXPECT_EQ(reports[0], std::make_tuple(QString("name"), QVariant(QString()), QVariant(QString("a"))));
    EXPECT_EQ(reports[1], std::make_tuple(QString("name"), QVariant(QString("a")), QVariant(QString("b"))));
}

TEST(Observable, SilentWriteNotifiesNobody) {
    Node n;
    QSignalSpy notify(&n, &Node::nameChanged);
    int reports = 0;
    n.addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, {&reports, "r"}, [&](Event&) { ++reports; });
    n.setNameSilently("quiet");
    EXPECT_EQ(n.name(), "quiet");
    EXPECT_EQ(notify.count(), 0);
    EXPECT_EQ(reports, 0);
}

TEST(Observable, ObjectPropertiesReportAsQObjectPointers) {
    Node parent, child;
    QVariant reported;
    parent.addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, {&reported, "r"},
                            [&](Event& e) { reported = static_cast<PropertyChangeEvent&>(e).newValue; });
    parent.setNext(&child);
    // The link is stored as a QObject*, so it must be read back as that type, not as Node*.
    EXPECT_EQ(reported.value<QObject*>(), &child);
}

TEST(Observable, ObserverErrorReachesTheWriter) {
    Node n;
    n.addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, {&n, "t"},
                       [](Event&) { throw std::logic_error("x"); });
    EXPECT_THROW(n.setName("a"), std::logic_error);
    EXPECT_EQ(n.name(), "a"); // the value was written before observers ran
}
