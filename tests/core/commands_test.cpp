// The command codes of every owner, read from their headers: a number given
// two meanings must be one of the known pairs whose dialogs never stand on
// top of each other; anything else is a clash a new code brought in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "screens/menucommands.h"
#include "settings/settingscommands.h"
#include "ui/uicommands.h"

namespace fs = std::filesystem;

namespace {

fs::path SourceDir() {
    const char* v = getenv("DORVA_SOURCE_DIR");
    return v && *v ? fs::path(v) : fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

const char* const kOwners[] = {
    "core/commands.h", "ui/uicommands.h", "game/model/gamecommands.h",
    "settings/settingscommands.h", "screens/menucommands.h",
};

TEST(CommandCodes, EveryNumberHasOneMeaningOrAKnownPair) {
    // Names by number, over every owner's header.
    std::map<int, std::set<std::string>> names;
    const std::regex code(R"(\b(kCmd\w+)\s*=\s*(\d+))");
    for (const char* owner : kOwners) {
        std::ifstream f(SourceDir() / owner);
        ASSERT_TRUE(f) << owner;
        std::stringstream text;
        text << f.rdbuf();
        std::string s = text.str();
        int found = 0;
        for (std::sregex_iterator it(s.begin(), s.end(), code), end; it != end; ++it, ++found)
            names[std::stoi((*it)[2])].insert((*it)[1]);
        EXPECT_GT(found, 0) << owner;
    }
    const std::set<std::set<std::string>> allowed = {
        {"kCmdHelp", "kCmdSwitchToButtons"},            // menus / exercise screen
        {"kCmdSaveUser", "kCmdSaveText"},               // users dialog / help browser
        {"kCmdNextAnimal", "kCmdOperationsDialog"},     // options dialog / difficulty menu
        {"kCmdMusicDialog", "kCmdAddDialog"},           // options dialog / difficulty menu
    };
    for (const auto& [number, named] : names) {
        if (named.size() < 2) continue;
        EXPECT_TRUE(allowed.count(named)) << "command " << number << " has " << named.size() << " names, e.g. "
                                          << *named.begin() << " and " << *named.rbegin();
    }
    // The framework's codes and the loops agree with the queue's numbers.
    EXPECT_EQ(kCmdQuit, 1);
    EXPECT_EQ(kCmdEndModal, 6);
    EXPECT_EQ(KeypadDigitChar(kCmdKeypadDigit9), '9');
}

}  // namespace
