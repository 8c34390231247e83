// The class spreadsheet: the fixture's bytes, quoting, and an export file
// that never replaces a file unasked.
#include <gtest/gtest.h>

#include <string>

#include "../../base/tempfolder.h"
#include "classfixture.h"
#include "game/model/classexport.h"
#include "game/model/classfigures.h"

namespace {

class ClassExportTest : public TempFolder {};

// "Idle" is added to this store object only and has no journal entry, so the expected bytes stay
// those of the two fixture pupils. Operations without exercises get no row either: bruno has
// addition and multiplication lines but none for subtraction.
TEST_F(ClassExportTest, TheFixtureClassAsCsvBytes) {
    classfixture::Write(dir.c_str(), 160);
    TDataFile store(dir.c_str(), 160);
    store.AddUser("Idle", nullptr);   // no exercise: no row
    TClassFigures f;
    f.Compute(store);
    EXPECT_EQ(ClassCsv(f), classfixture::Csv());
}

// In "-2,3" both rules meet: the apostrophe goes in front of the minus first, then the comma makes
// the whole field quoted, so the apostrophe ends up inside the quotes.
TEST(CsvFieldTest, QuotedWhereNeededAndNeverAFormula) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Anna", "Anna"},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"Smith, Jo", "\"Smith, Jo\""},
        {"Jo \"JJ\" Li", "\"Jo \"\"JJ\"\" Li\""},
        {"a\nb", "\"a\nb\""},
        {"=1+1", "'=1+1"},
        {"@cmd", "'@cmd"},
        {"-2,3", "\"'-2,3\""},
        {"#7", "#7"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

TEST_F(ClassExportTest, ANewFileOnlyUnlessReplacingWasAsked) {
    std::string path = Path("class.csv"), failure;
    EXPECT_EQ(WriteExport(path.c_str(), "one", false, &failure), TExportResult::Written);
    EXPECT_EQ(WriteExport(path.c_str(), "two", false, &failure), TExportResult::Exists);
    // An Exists result must leave the old content alone, so the bytes on disk are compared as well
    // as the return value.
    std::vector<unsigned char> kept = ReadBytes("class.csv");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "one");
    EXPECT_EQ(WriteExport(path.c_str(), "three", true, &failure), TExportResult::Written);
    std::vector<unsigned char> now = ReadBytes("class.csv");
    EXPECT_EQ(std::string(now.begin(), now.end()), "three");
    for (bool replace : {false, true}) {
        // Cleared each round so that the text checked below comes from this call and not from the
        // previous one.
        failure.clear();
        EXPECT_EQ(WriteExport(Path("no/such/folder.csv").c_str(), "x", replace, &failure), TExportResult::Failed);
        EXPECT_FALSE(failure.empty());
    }
}

}  // namespace
