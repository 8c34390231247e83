// Looking into dialogs from tests: texts, hot keys, the focus cycle, and a
// write limit that makes every file write fail (also for root).
#pragma once
#include <signal.h>
#include <sys/resource.h>

#include <set>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/menuline.h"
#include "ui/selector.h"
#include "ui/statictext.h"

namespace menutest {

// Every view of a group and of the groups inside it, in list order.
inline void Walk(TGroup* g, std::vector<TView*>& out) {
    for (TView* v = g->FirstChild(); v; v = TGroup::Next(v)) {
        out.push_back(v);
        if (TGroup* inner = dynamic_cast<TGroup*>(v)) Walk(inner, out);
    }
}

// The static texts (labels too) of a dialog, '~' kept.
inline std::vector<std::string> Texts(TDialog* d) {
    std::vector<TView*> all;
    Walk(d, all);
    std::vector<std::string> out;
    for (TView* v : all)
        if (TStaticText* t = dynamic_cast<TStaticText*>(v)) out.push_back(t->text);
    return out;
}

inline bool ShowsText(TDialog* d, const std::string& text) {
    for (const std::string& t : Texts(d))
        if (t == text) return true;
    return false;
}

// Hot keys of every control; a repeated key is reported by `duplicate`.
inline std::vector<int> HotKeys(TDialog* d) {
    std::vector<TView*> all;
    Walk(d, all);
    std::vector<int> keys;
    for (TView* v : all) {
        int k = 0;
        if (auto* b = dynamic_cast<TButton*>(v)) k = b->hotKey;
        else if (auto* l = dynamic_cast<TLabel*>(v)) k = l->hotKey;
        else if (auto* m = dynamic_cast<TMenuLine*>(v)) k = m->hotKey;
        else if (auto* i = dynamic_cast<TSelectorItem*>(v)) k = i->hotKey;
        if (k) keys.push_back(k);
    }
    return keys;
}

inline std::string DuplicateHotKey(TDialog* d) {
    std::set<int> seen;
    for (int k : HotKeys(d))
        if (!seen.insert(k).second) return "hot key " + std::to_string(k) + " twice";
    return "";
}

// Every file write fails while one lives (a full disk, as far as the
// program can tell); root is not exempt.
class WriteLimit {
public:
    WriteLimit() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        r.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~WriteLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace menutest

namespace menutest {

inline bool Intersect(const TView* a, const TView* b) {
    return a->x1 <= b->x2 && b->x1 <= a->x2 && a->y1 <= b->y2 && b->y1 <= a->y2;
}

// What is cut off or overlaps in a drawn dialog: captions wider than their
// button, menu line or selector item; static texts (shrunk to their text by
// drawing) outside the dialog or over another control; a dialog that
// leaves the screen. "" when all fits.
inline std::string LayoutFaults(TDialog* d) {
    std::vector<TView*> all;
    Walk(d, all);
    std::string faults;
    auto fault = [&](const std::string& what, const std::string& text) { faults += what + ": " + text + "\n"; };
    if (d->x1 < 0 || d->y1 < 0 || d->x2 >= screen->width || d->y2 >= screen->height)
        fault("dialog off the screen", std::to_string(d->x1) + "," + std::to_string(d->y1) + " to " +
                                           std::to_string(d->x2) + "," + std::to_string(d->y2));
    for (TView* v : all) {
        if (!(v->state & Visible)) continue;
        if (auto* b = dynamic_cast<TTextButton*>(v)) {
            int room = (b->x2 - b->x1) - ((b->options & CenterText) ? 2 * 8 : 2 * (screen->width / 32));
            if (CaptionWidth(b->text.c_str()) > room) fault("button caption cut", b->text);
        } else if (auto* m = dynamic_cast<TMenuLine*>(v)) {
            if (CaptionWidth(m->text.c_str()) > (m->x2 - m->x1) - 2 * (screen->width / 32)) fault("menu line cut", m->text);
        } else if (auto* i = dynamic_cast<TSelectorItem*>(v)) {
            std::string first = i->text;
            first = first.substr(0, first.find('|'));
            if (i->markRect.x2 + i->markSize + CaptionWidth(first.c_str()) > i->x2) fault("item cut", i->text);
        } else if (auto* t = dynamic_cast<TStaticText*>(v)) {
            if (t->x1 < d->x1 || t->x2 > d->x2 || t->y1 < d->y1 || t->y2 > d->y2) fault("text outside", t->text);
            for (TView* o : all) {
                if (o == t || dynamic_cast<TGroup*>(o) || !(o->state & Visible)) continue;
                if (Intersect(t, o)) fault("text overlaps", t->text);
            }
        }
    }
    return faults;
}

}  // namespace menutest
