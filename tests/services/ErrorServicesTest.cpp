/*
 * Checks how errors travel through the guard, what the null checks reject and how many records
 * each path leaves in the logger. The guard runs a callable, records an exception that leaves it
 * and raises it again; guards further out recognise the same exception object and do not record it
 * twice. Without settings the records wait in the logger's queues, where the tests count them.
 * Both services keep static state, so the fixture resets them around each test to stop counts from
 * carrying over.
 */
#include "services/ErrorServices.h"

#include "platform/remoting/Fault.h"
#include "services/Logger.h"
#include "services/errors/VariableNullError.h"

#include <gtest/gtest.h>

using platform::amf::Value;
using services::ErrorServices;
using services::Logger;
using services::errors::VariableNullError;

namespace {

class ErrorServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Logger::resetForTests();
        ErrorServices::resetForTests();
    }
    // Resetting afterwards as well keeps queued records from reaching later tests in the same
    // program that do not use this fixture.
    void TearDown() override {
        Logger::resetForTests();
        ErrorServices::resetForTests();
    }
};

// Raises its own error in the innermost of `depth` guarded calls.
void guardedThrow(int depth, const std::function<void()>& raise) {
    // With a depth of 3 the error rises through three nested guards. The depth must be at least 1,
    // because only that value ends the recursion.
    ErrorServices::guard([&] {
        if (depth == 1)
            raise();
        else
            guardedThrow(depth - 1, raise);
    });
}

} // namespace

TEST_F(ErrorServicesTest, GuardRecordsOnceAndRaisesTheSameObject) {
    std::exception_ptr inner;
    try {
        guardedThrow(3, [&] {
            try {
                throw platform::Error("deep", 5);
            } catch (...) {
                // Captured at the source, before any guard sees the error, to compare with what
                // finally arrives outside.
                inner = std::current_exception();
                throw;
            }
        });
        FAIL() << "nothing raised";
    } catch (const platform::Error& caught) {
        EXPECT_EQ(caught.message(), "deep");
        // Equal pointers mean the same exception object, not a copy with the same text; the
        // guard's check for repeats relies on that identity.
        EXPECT_EQ(std::current_exception(), inner);
        EXPECT_TRUE(ErrorServices::isRecorded(inner));
    }
    // Without settings the record waits, once.
    EXPECT_EQ(Logger::queued(Logger::Queue::Errors), 1);
}

TEST_F(ErrorServicesTest, SameObjectAgainIsNotRecordedAgainButANewOneIs) {
    std::exception_ptr first;
    try {
        ErrorServices::guard([] { throw platform::Error("one"); });
    } catch (...) {
        first = std::current_exception();
    }
    // Raised a second time through a new guard, the known object leaves the count at 1.
    EXPECT_THROW(ErrorServices::guard([&] { std::rethrow_exception(first); }), platform::Error);
    EXPECT_EQ(Logger::queued(Logger::Queue::Errors), 1);
    // Two new objects bring the count to 3. A standard exception is recorded just like a
    // platform::Error and keeps its own type on the way out.
    EXPECT_THROW(ErrorServices::guard([] { throw platform::Error("two"); }), platform::Error);
    EXPECT_THROW(ErrorServices::guard([] { throw std::runtime_error("three"); }), std::runtime_error);
    EXPECT_EQ(Logger::queued(Logger::Queue::Errors), 3);
}

TEST_F(ErrorServicesTest, GuardPassesResultsThrough) {
    // The guard hands back the callable's result, and a call that succeeds leaves no record.
    EXPECT_EQ(ErrorServices::guard([] { return 42; }), 42);
    EXPECT_EQ(Logger::queued(Logger::Queue::Errors), 0);
}

TEST_F(ErrorServicesTest, NullChecks) {
    struct Case {
        std::function<void()> check;
        bool raises;
    };
    int value = 0;
    // For a variant only an invalid one or one holding nullptr counts as null; a null string or a
    // 0 inside it passes. The string check is stricter and rejects null and empty text, but it
    // does not trim, so a single blank passes.
    const Case cases[] = {
        {[] { ErrorServices::EnsureVariableNotNull(QVariant(), "v"); }, true},
        {[] { ErrorServices::EnsureVariableNotNull(QVariant::fromValue(nullptr), "v"); }, true},
        {[] { ErrorServices::EnsureVariableNotNull(QVariant(QString()), "v"); }, false},
        {[] { ErrorServices::EnsureVariableNotNull(QVariant(0), "v"); }, false},
        {[] { ErrorServices::EnsureVariableNotNull(nullptr, "v"); }, true},
        {[&] { ErrorServices::EnsureVariableNotNull(&value, "v"); }, false},
        {[] { ErrorServices::EnsureVariableNotNull(std::shared_ptr<int>(), "v"); }, true},
        {[] { ErrorServices::EnsureVariableStringNotNullOrEmpty(QString(), "v"); }, true},
        {[] { ErrorServices::EnsureVariableStringNotNullOrEmpty(QStringLiteral(""), "v"); }, true},
        {[] { ErrorServices::EnsureVariableStringNotNullOrEmpty(QStringLiteral(" "), "v"); }, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The rows have no names, so a failure is traced by its index, counted from 0.
        SCOPED_TRACE(i++);
        if (c.raises)
            EXPECT_THROW(c.check(), VariableNullError);
        else
            EXPECT_NO_THROW(c.check());
    }
    try {
        ErrorServices::EnsureVariableStringNotNullOrEmpty({}, "roomName");
    } catch (const VariableNullError& e) {
        EXPECT_EQ(e.message(), "Variable 'roomName' is null.");
    }
}

TEST_F(ErrorServicesTest, ResponderStatusTextWalksKeysInOrder) {
    // Each key adds its name, a colon, the quoted value and a comma with a blank, and the last
    // separator stays. Keys come in the order they were inserted, and null and undefined both
    // print as null.
    EXPECT_EQ(ErrorServices::responderStatusText(Value::object()), "");
    EXPECT_EQ(ErrorServices::responderStatusText(Value::object({{"code", "X"}, {"level", "error"}})),
              "code:'X', level:'error', ");
    EXPECT_EQ(ErrorServices::responderStatusText(
                  Value::object({{"details", nullptr}, {"line", 12}, {"gone", Value::undefined()}})),
              "details:'null', line:'12', gone:'null', ");
}

TEST_F(ErrorServicesTest, ResponderStatusOfAFaultThatWasNoObject) {
    Logger::resetForTests();
    // The fault is built from plain text instead of a status object. It must still be recorded,
    // and in the queue for general errors.
    const auto fault = platform::remoting::Fault::fromValue(Value("plain text"));
    ErrorServices::RecordResponderStatusEvent(fault);
    EXPECT_EQ(Logger::queued(Logger::Queue::GeneralErrors), 1);
}
