#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sessionbus.h"

namespace {

// Outside a desktop session the bus library is told there is no bus while
// the hold lasts, and the environment is as before once it ends; a session's
// own address is never touched.
TEST(SessionBusHoldTest, OnlyAMissingAddressIsHeldAndItIsTakenBack) {
    const char* kVar = TSessionBusHold::kAddressVariable;
    const char* saved = std::getenv(kVar);
    const std::string original = saved ? saved : "";
    struct Case {
        const char* before;  // nullptr: not set
        const char* during;
        const char* after;
    } cases[] = {
        {nullptr, TSessionBusHold::kNoBus, nullptr},
        {"", TSessionBusHold::kNoBus, nullptr},
        {"unix:path=/run/user/1000/bus", "unix:path=/run/user/1000/bus", "unix:path=/run/user/1000/bus"},
    };
    auto value = [&] {
        const char* v = std::getenv(kVar);
        return v ? std::string(v) : std::string("(unset)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before ? c.before : "(unset)");
        if (c.before) setenv(kVar, c.before, 1); else unsetenv(kVar);
        {
            TSessionBusHold hold;
            EXPECT_EQ(value(), c.during);
            hold.Release();
            EXPECT_EQ(value(), c.after ? c.after : "(unset)");
            // Set by someone else after the release: the end of the hold
            // leaves it alone.
            if (!c.after) setenv(kVar, "unix:path=/later", 1);
        }
        EXPECT_EQ(value(), c.after ? c.after : "unix:path=/later");
    }
    if (saved) setenv(kVar, original.c_str(), 1); else unsetenv(kVar);
}

}  // namespace
