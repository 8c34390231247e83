#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/inputlocale.h"

namespace {

// While the hold lasts the locale is the Latin-1 one, whatever was set;
// afterwards the environment is exactly as before, unset or set.
TEST(InputLocaleHoldTest, HoldsTheLatin1LocaleAndPutsTheOldValueBack) {
    const char* kVar = TInputLocaleHold::kLocaleVariable;
    const char* saved = std::getenv(kVar);
    const std::string original = saved ? saved : "";
    auto value = [&] {
        const char* v = std::getenv(kVar);
        return v ? std::string(v) : std::string("(unset)");
    };
    for (const char* before : {static_cast<const char*>(nullptr), "", "it_IT.UTF-8"}) {
        SCOPED_TRACE(before ? before : "(unset)");
        if (before) setenv(kVar, before, 1); else unsetenv(kVar);
        const std::string expected = before ? before : "(unset)";
        {
            TInputLocaleHold hold;
            EXPECT_EQ(value(), TInputLocaleHold::kLatin1Locale);
            hold.Release();
            EXPECT_EQ(value(), expected);
            // Changed by someone else after the release: the end of the
            // hold leaves it alone.
            setenv(kVar, "de_DE.UTF-8", 1);
        }
        EXPECT_EQ(value(), "de_DE.UTF-8");
        {
            TInputLocaleHold hold;  // ended by its destructor
        }
        EXPECT_EQ(value(), "de_DE.UTF-8");
    }
    if (saved) setenv(kVar, original.c_str(), 1); else unsetenv(kVar);
}

}  // namespace
