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
