/*
 * Pins the name, message and id of each library error and the base classes through which handlers
 * can catch it.
 */
#include "services/errors/HXError.h"
#include "services/errors/SetPropertyNullError.h"
#include "services/errors/VariableNullError.h"

#include <gtest/gtest.h>

using namespace services::errors;

TEST(LibraryErrors, DefaultMessagesNamesAndIds) {
    struct Case {
        // Held by value as the base class, so the derived part is cut off; name, message and id
        // must therefore live in the base.
        platform::Error error;
        QString name;
        QString message;
        int id;
    };
    // An empty message selects the default text built from the variable's name, even when an id
    // follows it; a given message replaces that text entirely.
    const Case cases[] = {
        {HXError(), "HXError", "", 0},
        {HXError("Broken", 7), "HXError", "Broken", 7},
        {VariableNullError("session"), "VariableNullError", "Variable 'session' is null.", 0},
        {VariableNullError("session", "", 3), "VariableNullError", "Variable 'session' is null.", 3},
        {VariableNullError("session", "Given"), "VariableNullError", "Given", 0},
        {SetPropertyNullError("API"), "SetPropertyNullError",
         "Attempt to set property 'API' to null failed. Property 'API' does not allow nulls.", 0},
        {SetPropertyNullError("API", "Given", 9), "SetPropertyNullError", "Given", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(c.error.name(), c.name);
        EXPECT_EQ(c.error.message(), c.message);
        EXPECT_EQ(c.error.errorID(), c.id);
    }
}

TEST(LibraryErrors, DeriveFromTheLibraryBase) {
    // EXPECT_THROW also accepts derived types, so these lines prove that a handler for the base
    // class catches the error.
    EXPECT_THROW(throw VariableNullError("x"), HXError);
    EXPECT_THROW(throw SetPropertyNullError("x"), HXError);
    EXPECT_THROW(throw HXError(), platform::Error);
}
