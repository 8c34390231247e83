#include "ui/htmlviewer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include "core/display.h"
#include "core/event.h"
#include "base/text.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "ui/scrollbar.h"
#include "ui/theme.h"

namespace {

const int kHeadingSizes[6] = {24, 20, 18, 16, 13, 10};
// Font sizes a page may ask for, in design points: a size far outside
// makes no readable text, only a huge font in memory.
constexpr int kSmallestFont = 4;
constexpr int kLargestFont = 96;
// Pixels one wheel notch scrolls, in design units.
constexpr int kWheelStep = 30;

int Width(const TFont* f, const std::string& text) { return f && !text.empty() ? f->TextWidth(text.c_str()) : 0; }

int SpaceWidth(const TFont* f) { return f ? f->TextWidth(" ") : 0; }

// The file of the fonts folder named after `face`, its letter case ignored
// (pages say "Arial", the folder holds arial.ttf), or "" when there is none.
std::string FontFileOf(const std::string& face) {
    const std::string wanted = face + ".ttf";
    if (access(("fonts/" + wanted).c_str(), R_OK) == 0) return wanted;
    std::string found;
    if (DIR* d = opendir("fonts")) {
        while (dirent* e = readdir(d))
            if (strcasecmp(e->d_name, wanted.c_str()) == 0) {
                found = e->d_name;
                break;
            }
        closedir(d);
    }
    return found;
}

// Where a too long text is cut so that its first part fits `room`.
struct Cut {
    size_t end = 0;    // the first part is text[from, end)
    size_t rest = 0;   // the rest starts here
    bool found = false;
};

// How many characters of `text` from `from` on fit `room`. Only about what
// fits is measured (a prefix twice as long at most): a line costs the same
// however long the word or paragraph it is cut from.
struct Fit {
    size_t count = 0;
    bool all = false;   // the whole rest fits
};
Fit FitFrom(const TFont* f, const std::string& text, size_t from, int room) {
    const size_t left = text.size() - from;
    size_t fits = 0, tooWide = 0;   // 0: nothing found too wide yet
    for (size_t n = std::min<size_t>(left, 64);; n = std::min(left, n * 2)) {
        if (Width(f, text.substr(from, n)) > room) {
            tooWide = n;
            break;
        }
        fits = n;
        if (n == left) return Fit{left, true};
    }
    while (tooWide - fits > 1) {
        size_t mid = fits + (tooWide - fits) / 2;
        if (Width(f, text.substr(from, mid)) <= room) fits = mid;
        else tooWide = mid;
    }
    return Fit{fits, false};
}

// The last break point of text[from, ...) whose first part, the first
// `fits` characters at most, fits the line: a blank (dropped) or, with
// `hyphens`, after a hyphen (kept with the first part).
Cut BreakWithin(const std::string& text, size_t from, size_t fits, bool hyphens) {
    Cut cut;
    const size_t last = from + fits;
    for (size_t i = from + 1; i < text.size() && i <= last; ++i) {
        bool blank = text[i] == ' ';
        bool hyphen = hyphens && text[i] == '-' && i + 1 < text.size() && i + 1 <= last;
        if (!blank && !hyphen) continue;
        cut.end = blank ? i : i + 1;
        cut.rest = i + 1;
        cut.found = true;
    }
    return cut;
}

// Where a line of `room` ends in text[from, ...) that does not fit whole:
// at the last break that fits, else (`anywhere`) after the most characters
// that fit, one at least (a word wider than the line).
Cut LineEnd(const std::string& text, size_t from, const Fit& fit, bool hyphens, bool anywhere) {
    Cut cut = BreakWithin(text, from, fit.count, hyphens);
    if (!cut.found && anywhere && from < text.size()) {
        cut.end = cut.rest = from + std::max<size_t>(1, fit.count);
        cut.found = true;
    }
    return cut;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

int HexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// The value of attribute `key` in a tag's (lower-case) attribute text, with
// a leading double quote skipped; false when the tag has no such attribute.
bool Attribute(const std::string& attrs, const char* key, std::string* value) {
    std::string k = std::string(key) + "=";
    size_t at = 0;
    while ((at = attrs.find(k, at)) != std::string::npos && at > 0 && attrs[at - 1] != ' ') at += k.size();
    if (at == std::string::npos) return false;
    *value = attrs.substr(at + k.size());
    if (!value->empty() && (*value)[0] == '"') value->erase(0, 1);
    return true;
}

struct Style {
    std::string face = "arial";
    int size = 16;
    bool bold = false, italic = false;
    int32_t align = kAlignRunLeft;
    uint32_t color = 0;
    int32_t listNumber = 0;
    int32_t indent = 0;
    uint32_t flags = 0;
    bool pre = false;
};

}  // namespace

dHTMLstring* dHTMLstring::Copy(const char* text) const {
    dHTMLstring* r = new dHTMLstring(text);
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    r->align = align;
    r->font = font;
    r->color = color;
    r->flags = flags;
    r->indent = indent;
    r->listNumber = listNumber;
    r->line = line;
    return r;
}

THTMLViewer::THTMLViewer(int ax1, int ay1, int ax2, int ay2, const char* path, uint32_t opts)
    : TGroup(ax1, ay1, ax2, ay2, opts) {
    kind = kKindHtmlViewer;
    state |= Sunken;
    int bar = screenWidth / 48 + 4;
    SetRect(&frameRect, x1, y1, x2 - bar, y2);
    int inset = bevel + 1;
    SetRect(&clipRect, frameRect.x1 + inset, frameRect.y1 + inset, frameRect.x2 - inset, frameRect.y2 - inset);
    clipHeight = y2 - y1 - 2 * bevel - 1;
    clipWidth = frameRect.x2 - x1 - 2 * bevel - 1;
    margin = ScaleToScreen(10);
    background = RolePixel(kRoleFace);
    scrollY = 0;

    TRect r;
    RelativeRect(&r, -bar, 0, 0, 0);
    scrollBar = new TScrollBar(r.x1, r.y1, r.x2, r.y2, 0, &scrollY, 0, 0, 1, 1);
    scrollBar->state &= ~Framed;
    scrollBar->linkedView = this;
    Insert(scrollBar);
    current = scrollBar;

    TStringList source;
    source.LoadLines(path);
    if (options & PlainText) {
        LayOutPlainText(source);
    } else {
        std::vector<dHTMLstring*> parsed;
        ParseHtml(source, parsed);
        LayOutHtml(parsed);
    }
    styleStack.Clear();
    if (pageHeight > clipHeight) scrollBar->SetRange(0, pageHeight - clipHeight, 10, clipHeight);
}

THTMLViewer::~THTMLViewer() {
    // The runs point at the fonts: they go first.
    order.clear();
    runs.Clear();
    fonts.Clear();
}

TFont* THTMLViewer::GetFont(const std::string& face, int size) {
    if (face.empty()) return screen ? screen->font : nullptr;
    size = std::min(std::max(size, kSmallestFont), kLargestFont);
    for (TElement* e = fonts.first; e; e = e->next) {
        THTMLFont* f = static_cast<THTMLFont*>(e);
        if (f->size == size && strcasecmp(f->face.c_str(), face.c_str()) == 0) return f->font;
    }
    THTMLFont* f = new THTMLFont;
    f->face = face;
    f->size = size;
    // A face names a file in the fonts folder and nothing else: letters,
    // digits, '-' and '_' only, so that a page can reach no other folder and
    // hand the font library nothing it might read as more than a name.
    bool plainName = std::all_of(face.begin(), face.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
    if (plainName) {
        const std::string file = FontFileOf(face);
        if (!file.empty()) f->font = CachedFont(("fonts/" + file).c_str(), ScaleToScreen(size));
    }
    fonts.Append(f);   // a missing face is remembered too, so it is tried once
    return f->font;
}

uint32_t THTMLViewer::ParseColor(const std::string& value, bool* ok) {
    std::string v = value;
    if (!v.empty() && v[0] == '#') v.erase(0, 1);
    *ok = v.size() >= 6 && std::all_of(v.begin(), v.begin() + 6, IsHex);
    if (!*ok || !screen) return 0;
    int c[3];
    for (int i = 0; i < 3; ++i) c[i] = HexValue(v[2 * i]) * 16 + HexValue(v[2 * i + 1]);
    uint32_t pixel = screen->MapRGB(c[0], c[1], c[2]);
    // The drawing layer reads 1..31 as colour numbers, not pixels.
    if (pixel >= 1 && pixel <= 31) {
        if (c[0] == 0) c[0] = 4;
        if (c[1] == 0) c[1] = 4;
        pixel = screen->MapRGB(c[0], c[1], c[2]);
    }
    return pixel;
}

void THTMLViewer::ParseHtml(const TStringList& source, std::vector<dHTMLstring*>& parsed) {
    Style st;
    auto save = [&] {
        THTMLParams* p = new THTMLParams;
        p->face = st.face;
        p->size = st.size;
        p->align = st.align;
        p->color = st.color;
        p->listNumber = st.listNumber;
        styleStack.Append(p);
    };
    // The most recently saved style (whatever tag saved it), or null.
    auto pop = [&]() -> std::unique_ptr<THTMLParams> {
        THTMLParams* p = static_cast<THTMLParams*>(styleStack.last);
        if (p) styleStack.Unlink(p);
        return std::unique_ptr<THTMLParams>(p);
    };
    auto restoreFont = [&] {
        if (auto p = pop()) {
            st.face = p->face;
            st.size = p->size;
            st.color = p->color;
        }
    };
    auto emit = [&](const std::string& text) {
        dHTMLstring* r = new dHTMLstring(text.c_str());
        const char* suffix = st.bold && st.italic ? "bi" : st.bold ? "bd" : st.italic ? "i" : "";
        std::string face = st.face;
        if (!face.empty()) face += suffix;
        r->font = GetFont(face, st.size);
        // A face the fonts folder does not have: the page's own face in the
        // same size and style, or at least the default font, so the text shows.
        if (!r->font && !face.empty()) {
            Style plain;
            r->font = GetFont(plain.face + suffix, st.size);
            if (!r->font) r->font = GetFont("", st.size);
        }
        r->width = Width(r->font, text);
        r->height = r->font ? r->font->LineSkip() : 0;
        r->align = st.pre ? kAlignRunLeft : st.align;
        r->color = st.color;
        r->flags = st.flags;
        r->indent = st.indent;
        r->listNumber = st.listNumber;
        parsed.push_back(r);
        st.flags &= ~(kRunLineBreak | kRunListItem | kRunHeadingStart);
    };
    auto breakAfterLast = [&] {
        if (!parsed.empty()) parsed.back()->flags |= kRunLineBreak;
    };
    std::string words;   // text collected since the last run
    auto emitWords = [&] {
        if (words.empty()) return;
        emit(words);
        words.clear();
    };

    auto tag = [&](std::string t) {
        std::replace(t.begin(), t.end(), '\t', ' ');
        std::vector<char> buf(t.begin(), t.end());
        buf.push_back(0);
        TrimSpaces(CollapseSpaces(ToLowerAscii(buf.data())));
        t = buf.data();
        bool closing = !t.empty() && t[0] == '/';
        if (closing) t = TrimSpaces(buf.data() + 1);
        size_t blank = t.find(' ');
        std::string name = t.substr(0, blank);
        std::string attrs = blank == std::string::npos ? "" : t.substr(blank + 1);
        if (!name.empty() && name.back() == '/') name.pop_back();   // <br/>

        if (name == "body") {
            std::string value;
            bool ok = false;
            uint32_t c = Attribute(attrs, "bgcolor", &value) ? ParseColor(value, &ok) : 0;
            if (ok && !closing) background = c;
        } else if (name == "b") {
            st.bold = !closing;
        } else if (name == "i") {
            st.italic = !closing;
        } else if (name == "u") {
            if (closing) st.flags &= ~kRunUnderline;
            else st.flags |= kRunUnderline;
        } else if (name == "center") {
            if (!closing) {
                save();
                st.align = kAlignRunCenter;
            } else if (auto p = pop()) {
                st.align = p->align;
            }
        } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
            breakAfterLast();
            if (!closing) {
                save();
                st.flags |= kRunHeadingStart;
                st.size = kHeadingSizes[name[1] - '1'];
            } else {
                restoreFont();
                if (!parsed.empty()) parsed.back()->flags |= kRunHeadingEnd;
            }
        } else if (name == "p") {
            if (!closing) {
                save();
                std::string a;
                Attribute(attrs, "align", &a);
                if (a.compare(0, 7, "justify") == 0) st.align = kAlignRunJustify;
                else if (a.compare(0, 4, "left") == 0) st.align = kAlignRunLeft;
                else if (a.compare(0, 5, "right") == 0) st.align = kAlignRunRight;
                else if (a.compare(0, 6, "center") == 0) st.align = kAlignRunCenter;
            } else {
                if (auto p = pop()) st.align = p->align;
                breakAfterLast();
            }
        } else if (name == "pre") {
            // A block of its own: it also starts on a new line.
            breakAfterLast();
            if (!closing) {
                save();
                st.face.clear();
                st.size = 0;
                st.pre = true;
            } else {
                restoreFont();
                st.pre = false;
            }
        } else if (name == "ul" || name == "ol") {
            uint32_t listFlag = name == "ul" ? kRunBulletList : kRunNumberList;
            if (!closing) {
                save();
                st.flags |= listFlag;
                st.indent += ScaleToScreen(30);
                st.listNumber = name == "ul" ? 0 : 1;
            } else {
                if (auto p = pop()) st.listNumber = p->listNumber;
                st.flags &= ~listFlag;
                st.indent = std::max(0, st.indent - ScaleToScreen(30));
            }
        } else if (name == "li") {
            breakAfterLast();
            if (!closing) st.flags |= kRunListItem;
            else if (st.listNumber != 0) ++st.listNumber;
        } else if (name == "br") {
            if (parsed.empty() || (parsed.back()->flags & kRunLineBreak)) {
                st.flags |= kRunLineBreak;
                emit("");
            } else {
                breakAfterLast();
            }
        } else if (name == "font") {
            if (!closing) {
                save();
                std::string value;
                if (Attribute(attrs, "face", &value)) st.face = value.substr(0, value.find_first_of("\" "));
                if (Attribute(attrs, "size", &value) && !value.empty() && value[0] >= '0' && value[0] <= '9')
                    st.size = atoi(value.substr(0, 4).c_str());
                bool ok = false;
                uint32_t c = Attribute(attrs, "color", &value) ? ParseColor(value, &ok) : 0;
                if (ok) st.color = c;
            } else {
                restoreFont();
            }
        }
        // Anything else is not part of the subset and is passed over.
    };

    bool inTag = false;
    std::string tagText;
    for (TElement* e = source.first; e; e = e->next) {
        const char* raw = static_cast<dstring*>(e)->Text();
        std::string line = raw ? raw : "";
        bool tagOnLine = false;
        size_t i = 0, n = line.size();
        while (i < n) {
            if (inTag) {
                size_t close = line.find('>', i);
                if (close == std::string::npos) {
                    tagText += line.substr(i);
                    i = n;
                    break;
                }
                tagText += line.substr(i, close - i);
                i = close + 1;
                inTag = false;
                tag(tagText);
                tagText.clear();
                // A tag that ends its source line ends the text's line too.
                if (i == n) breakAfterLast();
                continue;
            }
            if (line[i] == '<') {
                emitWords();
                inTag = true;
                tagOnLine = true;
                ++i;
                continue;
            }
            if (st.pre) {
                size_t lt = line.find('<', i);
                if (lt == std::string::npos) lt = n;
                words += line.substr(i, lt - i);
                i = lt;
                continue;
            }
            if (line[i] == ' ' || line[i] == '\t') {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < n && line[end] != ' ' && line[end] != '\t' && line[end] != '<') ++end;
            if (!words.empty()) words += ' ';
            words.append(line, i, end - i);
            i = end;
        }
        if (inTag) {
            tagText += ' ';   // a tag going on on the next line
        } else if (st.pre) {
            // Each source line of a pre block is a line of its own; an empty
            // one is an empty line.
            if (!words.empty() || !tagOnLine) {
                st.flags |= kRunLineBreak;
                emit(words);
                words.clear();
            }
        }
    }
    emitWords();
}

void THTMLViewer::LayOutHtml(std::vector<dHTMLstring*>& parsed) {
    std::vector<dHTMLstring*> out;
    out.reserve(parsed.size());
    size_t next = 0;
    // Runs made by cutting, waiting for the next lines: the lines of a run
    // too wide for one line, then the rest that starts a line.
    std::deque<dHTMLstring*> pending;
    auto take = [&]() -> dHTMLstring* {
        if (!pending.empty()) {
            dHTMLstring* r = pending.front();
            pending.pop_front();
            return r;
        }
        return next < parsed.size() ? parsed[next++] : nullptr;
    };
    auto more = [&] { return !pending.empty() || next < parsed.size(); };
    enum CutResult { kNoCut, kCutWhole, kCutWithRest };
    // Cuts `r` so that its first part fits `room`. The first run of a line
    // (`wholeLines`) is cut at a blank or, without one, between characters,
    // and what follows it is cut into lines of `room` at once, each a run
    // waiting in `pending` in the same style; the rest that fits one line
    // comes last. A run within a line is only cut at a blank.
    auto cutRun = [&](dHTMLstring* r, int room, bool wholeLines) {
        const std::string text = r->Text() ? r->Text() : "";
        // One letter too wide stays whole (it takes room from the indent).
        Cut cut = LineEnd(text, 0, FitFrom(r->font, text, 0, room), false, wholeLines && text.size() > 1);
        if (!cut.found) return kNoCut;
        const uint32_t ending = r->flags & (kRunLineBreak | kRunHeadingEnd);
        r->Assign(text.substr(0, cut.end).c_str());
        r->width = Width(r->font, r->Text());
        if (cut.rest >= text.size()) return kCutWhole;
        r->flags = (r->flags & ~(kRunLineBreak | kRunHeadingEnd)) | kRunWrapped;
        const uint32_t style = r->flags & ~(kRunListItem | kRunHeadingStart);
        // The last piece keeps the end of the run: its line break, the end
        // of its heading; the rest were cut by wrapping.
        auto piece = [&](size_t from, size_t end) {
            dHTMLstring* p = r->Copy(text.substr(from, end - from).c_str());
            p->flags = end >= text.size() ? (style & ~kRunWrapped) | ending : style;
            p->width = Width(p->font, p->Text());
            pending.push_back(p);
        };
        size_t from = cut.rest;
        for (Fit fit; wholeLines && !(fit = FitFrom(r->font, text, from, room)).all;) {
            Cut line = LineEnd(text, from, fit, false, true);
            piece(from, line.rest >= text.size() ? text.size() : line.end);
            from = line.rest;
            if (from >= text.size()) return kCutWithRest;
        }
        piece(from, text.size());
        return kCutWithRest;
    };

    int y = margin, lineNo = 0, tallest = 0;
    while (dHTMLstring* first = take()) {
        std::vector<dHTMLstring*> line{first};
        // Lists nested deeper than the page is wide keep half of it for text.
        int indent = std::min(first->indent, std::max(0, (clipWidth - 2 * margin) / 2));
        int avail = std::max(1, clipWidth - 2 * margin - indent);
        // A line cut from a run too wide for one is a line of its own.
        bool wrapped = (first->flags & kRunWrapped) != 0;
        if (first->width > avail) wrapped = cutRun(first, avail, true) == kCutWithRest || wrapped;
        // A letter that no cut makes narrower (the largest font deep in lists
        // in a narrow box) takes as much of the line's indent as it needs.
        if (first->width > avail) {
            indent = std::max(0, clipWidth - 2 * margin - first->width);
            avail = std::max(1, clipWidth - 2 * margin - indent);
        }
        int sum = first->width;
        while (!wrapped && !(line.back()->flags & kRunLineBreak) && sum < avail && more()) {
            dHTMLstring* r = take();
            int gap = SpaceWidth(r->font);
            if (sum + gap + r->width <= avail) {
                line.push_back(r);
                sum += gap + r->width;
                continue;
            }
            // Too wide: cut it at a blank, or it starts the next line whole.
            int room = avail - sum - gap;
            const CutResult cut = room > 0 ? cutRun(r, room, false) : kNoCut;
            if (cut != kNoCut) {
                line.push_back(r);
                sum += gap + r->width;
                if (cut == kCutWhole) continue;
            } else {
                pending.push_front(r);
            }
            wrapped = true;
        }

        int height = 0;
        for (dHTMLstring* r : line) height = std::max<int>(height, r->height);
        int x;
        switch (first->align) {
        case kAlignRunCenter: x = (clipWidth - sum) / 2; break;
        case kAlignRunRight: x = clipWidth - margin - sum; break;
        default: x = margin + indent; break;
        }
        if ((first->flags & kRunHeadingStart) && !out.empty()) y += height / 2;
        y += height;

        if (first->align == kAlignRunJustify && wrapped) {
            // One run per word; the free space goes evenly between them.
            std::vector<dHTMLstring*> words;
            int wordsWidth = 0;
            for (dHTMLstring* r : line) {
                std::string text = r->Text() ? r->Text() : "";
                size_t at = 0;
                while (at < text.size()) {
                    size_t end = text.find(' ', at);
                    if (end == std::string::npos) end = text.size();
                    if (end > at) {
                        std::string word = text.substr(at, end - at);
                        dHTMLstring* w = r->Copy(word.c_str());
                        if (!words.empty()) w->flags &= ~(kRunListItem | kRunHeadingStart);
                        w->width = Width(w->font, word);
                        wordsWidth += w->width;
                        words.push_back(w);
                    }
                    at = end + 1;
                }
                delete r;
            }
            line = words;
            int free = std::max(0, avail - wordsWidth);
            int n = static_cast<int>(line.size()), before = 0;
            for (int k = 0; k < n; ++k) {
                line[k]->x = x + before + (n > 1 ? static_cast<int>(static_cast<int64_t>(k) * free / (n - 1)) : 0);
                before += line[k]->width;
            }
        } else {
            for (size_t k = 0; k < line.size(); ++k) {
                line[k]->x = x;
                if (k + 1 < line.size()) x += line[k]->width + SpaceWidth(line[k + 1]->font);
            }
        }
        for (dHTMLstring* r : line) {
            r->y = y - r->height;
            r->line = lineNo;
            tallest = std::max<int>(tallest, r->height);
            out.push_back(r);
        }
        if (!line.empty() && (line.back()->flags & kRunHeadingEnd) && more()) y += height / 2;
        ++lineNo;
    }
    pageHeight = y + margin;
    order = out;
    for (dHTMLstring* r : out) runs.Append(r);
    tallestRun = tallest;
}

void THTMLViewer::LayOutPlainText(const TStringList& source) {
    TFont* f = screen ? screen->font : nullptr;
    int lineHeight = f ? f->LineSkip() : 0;
    int avail = std::max(1, clipWidth - 2 * margin);
    int y = margin, lineNo = 0;
    for (TElement* e = source.first; e; e = e->next) {
        const char* raw = static_cast<dstring*>(e)->Text();
        std::string text = raw ? raw : "";
        std::replace(text.begin(), text.end(), '\t', ' ');
        size_t from = 0;
        do {
            std::string piece;
            const Fit fit = FitFrom(f, text, from, avail);
            if (!fit.all) {
                Cut cut = LineEnd(text, from, fit, true, true);
                piece = text.substr(from, cut.end - from);
                from = cut.rest;
            } else {
                piece = text.substr(from);
                from = text.size();
            }
            dHTMLstring* r = new dHTMLstring(piece.c_str());
            r->font = f;
            r->x = margin;
            r->y = y;
            r->width = Width(f, piece);
            r->height = lineHeight;
            r->line = lineNo++;
            runs.Append(r);
            order.push_back(r);
            y += lineHeight;
        } while (from < text.size());
    }
    pageHeight = y + margin;
    tallestRun = lineHeight;
}

std::pair<size_t, size_t> THTMLViewer::RunsInBand(int top, int height) const {
    // Runs are in line order and the bottoms of a line's runs are its
    // baseline, so the first run can be found by halving.
    auto firstIt = std::lower_bound(order.begin(), order.end(), top,
                                    [](const dHTMLstring* r, int t) { return r->y + r->height < t; });
    size_t from = firstIt - order.begin(), to = from;
    while (to < order.size() && order[to]->y + order[to]->height - tallestRun < top + height) ++to;
    return {from, to};
}

void THTMLViewer::Draw() {
    if (!screen) return;
    DrawBevelBox(frameRect.x1, frameRect.y1, frameRect.x2, frameRect.y2, bevel, state);
    screen->SetClip(clipRect.x1, clipRect.y1, clipRect.x2, clipRect.y2);
    if (background != RolePixel(kRoleFace)) FillArea(clipRect.x1, clipRect.y1, clipRect.x2, clipRect.y2, background);
    {
        TTextState keep(screen);
        screen->hAlign = kAlignLeft;
        screen->vAlign = kAlignTop;
        auto band = RunsInBand(scrollY, clipHeight);
        for (size_t k = band.first; k < band.second; ++k) {
            const dHTMLstring* r = order[k];
            if (!r->font || r->y + r->height < scrollY || r->y >= scrollY + clipHeight) continue;
            screen->font = r->font;
            screen->pen = r->color;
            int top = clipRect.y1 + r->y - scrollY;
            if (r->flags & kRunListItem) {
                if (r->listNumber != 0) {
                    char number[16];
                    snprintf(number, sizeof number, "%d.", r->listNumber);
                    screen->DrawText(clipRect.x1 + r->x - ScaleToScreen(25), top, number);
                } else {
                    screen->FillEllipse(clipRect.x1 + r->x - ScaleToScreen(15), top + 2 * r->height / 3, 2, 2);
                }
            }
            if (r->Text() && r->Text()[0]) screen->DrawText(clipRect.x1 + r->x, top, r->Text());
        }
    }
    screen->ResetClip();
}

void THTMLViewer::DrawFocusFrame() {
    if (screen) Theme().FocusOutline(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 0);
}

void THTMLViewer::HandleEvent(TEvent* e) {
    TGroup::HandleEvent(e);
    int to = scrollY;
    if ((state & Focused) && (e->keyFlags & (kKeyDown | kKeyRepeat))) {
        if (e->keyCode == SDLK_PAGEUP) to -= scrollBar->page;
        else if (e->keyCode == SDLK_PAGEDOWN) to += scrollBar->page;
        else return;
        ClearKeyPart(e);
    } else if (e->sdl.type == SDL_MOUSEBUTTONDOWN && Contains(e->mouseX, e->mouseY) &&
               (e->sdl.button.button == SDL_BUTTON_WHEELUP || e->sdl.button.button == SDL_BUTTON_WHEELDOWN)) {
        // The wheel, as everywhere else on a desktop.
        to += e->sdl.button.button == SDL_BUTTON_WHEELUP ? -ScaleToScreen(kWheelStep) : ScaleToScreen(kWheelStep);
    } else {
        return;
    }
    to = std::min(std::max(to, scrollBar->min), scrollBar->max);
    if (to == scrollY) return;
    scrollY = to;
    Redraw();
}

void THTMLViewer::TextLines(TStringList& out) const {
    std::string text;
    int line = -1;
    for (const dHTMLstring* r : order) {
        if (r->line != line) {
            if (line >= 0) out.Append(new dstring(text.c_str()));
            text.clear();
            line = r->line;
        } else {
            text += ' ';
        }
        text += r->Text() ? r->Text() : "";
    }
    if (line >= 0) out.Append(new dstring(text.c_str()));
}
