/*
 * Scans a prepared folder with TFileList and compares the names it holds under different
 * extensions and flags. The fixture creates names that differ in case, dots and underscores, and a
 * folder whose name ends like a file extension. Expected lists are in final order, so sorting is
 * checked along with filtering.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "base/filelist.h"
#include "tempfolder.h"

namespace {

class FileListTest : public TempFolder {
protected:
    void SetUp() override {
        // Must come first, since it creates the folder that the files below go into.
        TempFolder::SetUp();
        for (const char* f : {"Storia.txt", "Storia.doc", "la_volpe.TXT", "notes", "a.b.txt", ".txt", "zeta.tx"})
            WriteBytes(f, {});
        mkdir(Path("Racconti_vecchi").c_str(), 0777);
        mkdir(Path("old.txt").c_str(), 0777);
    }
    std::vector<std::string> Names(const TFileList& l) const {
        std::vector<std::string> v;
        for (int i = 0; i < l.count; ++i) v.push_back(l.StringAt(i));
        return v;
    }
};

TEST_F(FileListTest, FlagsAndFilters) {
    // The order ignores case, and so does the extension: ".txt" takes la_volpe.TXT.
    // ScanNoExtension cuts at the first dot, so a.b.txt becomes "a". The extension does not filter
    // folders, and they come first with a closing slash when files are listed too.
    struct Case {
        const char* ext;
        int flags;
        std::vector<std::string> names;
    } cases[] = {
        {".txt", ScanFiles | ScanNoExtension, {"a", "la_volpe", "Storia"}},
        {".txt", ScanFiles, {"a.b.txt", "la_volpe.TXT", "Storia.txt"}},
        {".txt", ScanFiles | ScanSpaces | ScanNoExtension, {"a", "la volpe", "Storia"}},
        {"", ScanFiles, {"a.b.txt", "la_volpe.TXT", "notes", "Storia.doc", "Storia.txt", "zeta.tx"}},
        {"", ScanFolders, {"old.txt", "Racconti_vecchi"}},
        {"", ScanFolders | ScanSpaces, {"old.txt", "Racconti vecchi"}},
        {".doc", ScanFolders | ScanFiles, {"old.txt/", "Racconti_vecchi/", "Storia.doc"}},
        {nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        TFileList l(dir.c_str(), c.ext, c.flags);
        EXPECT_EQ(Names(l), c.names) << "extension " << (c.ext ? c.ext : "null") << " flags " << c.flags;
        // A null extension is kept as empty text.
        EXPECT_EQ(l.extension, c.ext ? c.ext : "");
    }
}

TEST_F(FileListTest, CountsOfferedEntriesAndCopesWithMissingFolders) {
    TFileList l(dir.c_str(), ".txt", ScanFiles);
    // The result is not the number of names added: it is 9 although this scan adds only three.
    EXPECT_EQ(l.Scan(dir.c_str(), ScanFiles), 9);
    // Scan appends without clearing, so the constructor's three names now appear twice.
    EXPECT_EQ(l.count, 6);   // scanned twice
    TFileList none((dir + "missing").c_str(), "", ScanFiles | ScanFolders);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.Scan((dir + "missing").c_str(), ScanFiles), 0);
}

}  // namespace
