// The printable class page: self-contained, and drawn by a real browser
// (headless Chromium): the table's scale colours and every chart's series,
// no text outside its box, one A4 page for the table and one per pupil.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdlib>
#include <map>
#include <string>

#include "../../base/tempfolder.h"
#include "classfixture.h"
#include "game/model/classfigures.h"
#include "game/model/classpage.h"
#include "game/model/classstyle.h"
#include "platform/config.h"
#include "tools/lib/strcompiler.h"

namespace {

// The texts the page uses, from the project's own string source.
class ClassPageTest : public TempFolder {
protected:
    std::vector<unsigned char> strings;
    std::string page;

    void SetUp() override {
        TempFolder::SetUp();
        const char* src = getenv("DORVA_SOURCE_DIR");
        std::string text = Read(std::string(src ? src : "../..") + "/data/text/strings.txt");
        std::string error;
        ASSERT_TRUE(CompileStrings(text, "strings.txt", strings, error)) << error;
        SetStringTable(strings.data(), strings.size());
        classfixture::Write(dir.c_str(), 160);
        TDataFile store(dir.c_str(), 160);
        TClassFigures f;
        f.Compute(store);
        page = ClassPage(f);
    }
    void TearDown() override {
        SetStringTable(nullptr, 0);
        TempFolder::TearDown();
    }
    static std::string Read(const std::string& path) {
        std::string s;
        FILE* f = fopen(path.c_str(), "rb");
        if (!f) return s;
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        fclose(f);
        return s;
    }
    void Write(const std::string& rel, const std::string& text) {
        FILE* f = fopen(Path(rel).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    // Chromium, headless, on a file of the test folder; false when it failed.
    bool Chromium(const std::string& args) {
        std::string cmd = "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run "
                          "--user-data-dir='" + dir + "profile' " + args + " >'" + dir + "chromium.log' 2>&1";
        return system(cmd.c_str()) == 0;
    }
    // The page with `css` added, as a screenshot; its pixels by colour.
    std::map<uint32_t, int> Shot(const std::string& name, const std::string& css) {
        std::string html = page;
        html.insert(html.find("</style>"), css);
        Write(name + ".html", html);
        EXPECT_TRUE(Chromium("--window-size=1000,2400 --screenshot='" + dir + name + ".png' 'file://" + dir + name +
                             ".html'"))
            << Read(dir + "chromium.log");
        std::string convert = "convert '" + dir + name + ".png' BMP3:'" + dir + name + ".bmp'";
        EXPECT_EQ(system(convert.c_str()), 0);
        std::map<uint32_t, int> colours;
        SDL_Surface* s = SDL_LoadBMP((dir + name + ".bmp").c_str());
        if (!s) {
            ADD_FAILURE() << "no screenshot " << name;
            return colours;
        }
        if (getenv("DORVA_SHOTS")) {
            const char* bin = getenv("DORVA_BINARY_DIR");
            system(("cp '" + dir + name + ".png' '" + (bin ? bin : ".") + "/class-page-" + name + ".png'").c_str());
        }
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
                Uint32 v = 0;
                memcpy(&v, p, s->format->BytesPerPixel);
                Uint8 r, g, b;
                SDL_GetRGB(v, s->format, &r, &g, &b);
                ++colours[static_cast<uint32_t>(r) << 16 | g << 8 | b];
            }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return colours;
    }
};

TEST_F(ClassPageTest, SelfContainedAndEscaped) {
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find(" src="), std::string::npos);
    EXPECT_EQ(page.find("<link"), std::string::npos);
    EXPECT_EQ(page.find("url("), std::string::npos);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("Zo\xC3\xAB"), std::string::npos) << "names in UTF-8";
    EXPECT_EQ(HtmlText("<b>&\"Zo\xEB\""), "&lt;b&gt;&amp;&quot;Zo\xC3\xAB&quot;");
    size_t charts = 0;
    for (size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) ++charts;
    EXPECT_EQ(charts, 2u) << "one chart per pupil";
}

TEST_F(ClassPageTest, ChromiumDrawsTheTableAndEveryChartWithinTheirBoxes) {
    ASSERT_EQ(system("command -v chromium >/dev/null"), 0) << "chromium is installed by scripts/setup-deps.sh";
    // Text that would leave its box shows only when nothing clips it (with
    // room beside the page for it to show).
    std::map<uint32_t, int> clipped = Shot("clipped", "body { width: 640px; } svg, td, th { overflow: hidden; }\n");
    std::map<uint32_t, int> free = Shot("free", "body { width: 640px; } svg, td, th { overflow: visible; }\n");
    EXPECT_EQ(clipped, free) << "some text lies outside its box";

    auto count = [&](uint8_t r, uint8_t g, uint8_t b) {
        auto it = free.find(static_cast<uint32_t>(r) << 16 | g << 8 | b);
        return it == free.end() ? 0 : it->second;
    };
    // The table: the fixture's cells and the legend, in the scale's colours.
    for (const TScaleBand& band : kScaleBands) EXPECT_GT(count(band.r, band.g, band.b), 400) << band.lowest;
    // Every series of the fixture is drawn (and in the legends).
    for (int op = 0; op < kOperationCount; ++op) {
        const TSeriesStyle& s = kSeriesStyles[op];
        EXPECT_GT(count(s.r, s.g, s.b), 50) << TClassFigures::OperationKey(op);
    }

    // Printed on A4: the table on a page of its own, then one per pupil.
    Write("page.html", page);
    ASSERT_TRUE(Chromium("--no-pdf-header-footer --print-to-pdf='" + dir + "page.pdf' 'file://" + dir +
                         "page.html'"))
        << Read(dir + "chromium.log");
    std::string pdf = Read(dir + "page.pdf");
    size_t at = pdf.find("/Type /Pages");
    ASSERT_NE(at, std::string::npos);
    size_t countAt = pdf.find("/Count ", at);
    ASSERT_NE(countAt, std::string::npos);
    EXPECT_EQ(atoi(pdf.c_str() + countAt + 7), 3);
    EXPECT_NE(pdf.find("/MediaBox [0 0 594.95996 841.91998]"), std::string::npos) << "A4";
}

}  // namespace
