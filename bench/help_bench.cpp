// The page viewer on a 100 KB help page, and a pupil's report from a large
// journal: from the teacher's request to the first page drawn in the
// browser. Both must feel instant.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/datafile.h"
#include "game/model/activitylog.h"
#include "screens/minibrowser.h"
#include "tests/ui/support.h"
#include "ui/htmlviewer.h"

namespace {

// A scratch folder that is the current folder while it lives, with the
// fonts of the built data folder (gamedata/ beside bench/).
struct Scratch {
    std::string dir, oldDir;
    Scratch() {
        // mkdtemp overwrites the X's in place, so the template has to be a writable array. The
        // trailing slash lets callers append names directly.
        char tmpl[] = "/tmp/dorva-helpbench-XXXXXX";
        dir = std::string(mkdtemp(tmpl)) + "/";
        // readlink adds no terminating null; the zero fill and the size less one leave a zero at
        // the end.
        char exe[PATH_MAX] = {0}, cwd[PATH_MAX] = {0};
        if (readlink("/proc/self/exe", exe, sizeof exe - 1) > 0) {
            std::string build(exe);
            // The first cut drops the program name, the second its folder: /b/bench/prog becomes
            // /b/bench, then /b.
            build = build.substr(0, build.rfind('/'));
            build = build.substr(0, build.rfind('/'));
            if (symlink((build + "/gamedata/fonts").c_str(), (dir + "fonts").c_str()) != 0)
                fprintf(stderr, "no fonts linked\n");
        }
        if (getcwd(cwd, sizeof cwd)) oldDir = cwd;
        if (chdir(dir.c_str()) != 0) fprintf(stderr, "cannot enter %s\n", dir.c_str());
    }
    ~Scratch() {
        // Step out before deleting, so the process is not left in a removed folder. rm takes away
        // the fonts link itself, not the built fonts it points to.
        if (chdir(oldDir.c_str()) != 0) fprintf(stderr, "cannot go back to %s\n", oldDir.c_str());
        if (system(("rm -rf '" + dir + "'").c_str()) != 0) fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
};

// About 100 KB of help text: headings, paragraphs in every alignment,
// bold and italic words, lists, pre blocks and font changes.
std::string BigPage() {
    static const char* aligns[] = {"left", "center", "right", "justify"};
    std::string page = "<html><body bgcolor=\"#FFFFF0\">\n";
    // The size is tested before each section, so the page ends a little over 102,400 bytes. k also
    // picks the alignment: section 6 gives 6 % 4 = 2, "right".
    for (int k = 0; page.size() < 100 * 1024; ++k) {
        page += "<h2>Section " + std::to_string(k) + "</h2>\n";
        page += std::string("<p align=\"") + aligns[k % 4] +
                "\">The animal jumps along the <b>number line</b> and the child counts <i>every jump</i> "
                "until it reaches the answer; after three mistakes a help message appears and the "
                "animal shows the way.<br>A switch user presses the first switch to move on.</p>\n";
        page += "<ol><li>Choose the pupil.</li><li>Choose the level.</li><li>Press F10.</li></ol>\n";
        page += "<ul><li><font face=\"arial\" size=\"5\" color=\"#0000FF\">Scanning</font> moves the "
                "focus by itself.</li></ul>\n<pre>  3 + 4 = 7\n  7 - 2 = 5</pre>\n";
    }
    return page + "</body></html>\n";
}

void BM_HelpPageParseAndLayOut(benchmark::State& state) {
    Scratch scratch;
    uitest::Env env;
    int w = static_cast<int>(state.range(0));
    env.Make(w, w * 3 / 4);
    std::string page = BigPage();
    // The relative name works because Scratch has made its folder the current one; the viewer
    // opens the page by the same name.
    FILE* f = fopen("page.htm", "wb");
    fwrite(page.data(), 1, page.size(), f);
    fclose(f);
    size_t runs = 0;
    for (auto _ : state) {
        // Built and destroyed in every pass, so both are timed. A width of 640 gives a height of
        // 480 and the arguments 629 and 469.
        THTMLViewer viewer(10, 10, w - 11, w * 3 / 4 - 11, "page.htm", 0);
        runs = static_cast<size_t>(viewer.runs.count);
        benchmark::DoNotOptimize(viewer.pageHeight);
    }
    state.counters["bytes"] = static_cast<double>(page.size());
    state.counters["runs"] = static_cast<double>(runs);
    env.Drop();
}
BENCHMARK(BM_HelpPageParseAndLayOut)->Arg(640)->Arg(1024)->Unit(benchmark::kMillisecond);

// Appends v as four bytes, lowest first, whatever the host's byte order: 19 becomes 13 00 00 00 in
// hex. The unsigned cast makes the shift well defined for negative values.
void Put(std::vector<unsigned char>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}

// 1,000,000 journal entries of 100 pupils; "Pupil" (id 1) has every
// hundredth one, 10,000 in all, shaped like real games.
void WriteJournal(const std::string& dir) {
    {
        TDataFile store(dir.c_str(), 160);
        store.AddUser("Pupil", nullptr);
        // Together with "Pupil" this makes 100 users, matching the ids 1 to 100 written below.
        for (int u = 1; u < 100; ++u) store.AddUser(("Other" + std::to_string(u)).c_str(), nullptr);
        store.Save();
    }
    // After these four bytes each record is pupil id, kind, payload length and payload; the length
    // must equal the bytes that follow, or a reader loses its place.
    std::vector<unsigned char> bytes = {'D', 'A', 'T', 0x1A};
    // Records take 16, 32, 16 and 22 bytes in turn, 21.5 on average, so about 21.5 MB fits without
    // reallocation.
    bytes.reserve(40 * 1000000);
    for (long i = 0; i < 1000000; ++i) {
        Put(bytes, static_cast<int32_t>(1 + i % 100));
        // Entry 205 belongs to pupil 6 with own = 2, an answer. Each block of 100 entries shares
        // one own, hence one kind.
        long own = i / 100;   // the pupil's entry number, for its own entries
        switch (own % 4) {
        case 0: {
            Put(bytes, LogKindLevel);
            Put(bytes, 4);
            Put(bytes, 1 + static_cast<int32_t>(own % 3));
            break;
        }
        case 1: {
            Put(bytes, LogKindExercise);
            Put(bytes, 20);
            // The initialiser zero-fills the rest of the array, so all 20 bytes are defined.
            const char line[20] = "12 + 7 = 19";
            bytes.insert(bytes.end(), line, line + 20);
            break;
        }
        case 2:
            Put(bytes, LogKindAnswer);
            Put(bytes, 4);
            Put(bytes, 19);
            break;
        default: {
            Put(bytes, LogKindAnswerTime);
            Put(bytes, 10);
            const char t[10] = "0:0:12";
            bytes.insert(bytes.end(), t, t + 10);
        }
        }
    }
    FILE* f = fopen((dir + "DATA/USERS.DAT").c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

void BM_ReportFirstPage(benchmark::State& state) {
    Scratch scratch;
    WriteJournal(scratch.dir);
    uitest::Env env;
    env.Make(1024, 768);
    size_t lines = 0;
    for (auto _ : state) {
        // Declared before the browser and so destroyed after it, which keeps the c_str pointer
        // valid for the browser's whole life.
        std::string report;
        {
            // The store is opened anew in each pass, so its cost counts, and it is closed before
            // the browser is built.
            TDataFile store(scratch.dir.c_str(), 160);
            store.ExportJournal("Pupil", &report, FormatRecord, nullptr);
        }
        TMiniBrowser browser(30, 30, 993, 737, "Pupil", report.c_str(), PlainText | CopyAndSave);
        browser.Redraw();
        lines = static_cast<size_t>(browser.viewer->runs.count);
    }
    state.counters["report_lines"] = static_cast<double>(lines);
    env.Drop();
}
BENCHMARK(BM_ReportFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
