#include "screens/minibrowser.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "core/display.h"
#include "core/event.h"
#include "base/element.h"
#include "base/folder.h"
#include "platform/config.h"
#include "platform/desktop.h"
#include "platform/language.h"
#include "screens/menucommands.h"
#include "ui/button.h"
#include "ui/htmlviewer.h"
#include "ui/statictext.h"
#include "ui/stddialogs.h"

namespace {

// The name dialog, telling the browser whether it closed with OK: an empty
// name given with OK is asked again, Escape ends the saving.
class TSaveNameDialog : public TGetNameDialog {
public:
    TSaveNameDialog(int cx, int cy, const char* prompt, char* buffer, int maxLength, uint8_t* accepted)
        : TGetNameDialog(cx, cy, prompt, buffer, maxLength, 0), accepted_(accepted) {
        *accepted_ = 0;
    }
    ~TSaveNameDialog() override { *accepted_ = cancelled ? 0 : 1; }

private:
    uint8_t* accepted_;
};

}  // namespace

TMiniBrowser::TMiniBrowser(int ax1, int ay1, int ax2, int ay2, const char* title, const char* page, uint32_t opts)
    : TDialog(ax1, ay1, ax2, ay2, opts) {
    auto S = ScaleToScreen;
    // The page in the language in use, English when it has none.
    pageName = page && *page ? LocalFile(page) : "";
    TRect q;
    RelativeRect(&q, S(20), 0, -S(20), S(40));
    Insert(new TStaticText(q.x1, q.y1, q.x2, q.y2, title, CenterText | CenterVertically));
    RelativeRect(&q, S(20), S(40), -S(20), (opts & CopyAndSave) ? -S(80) : -S(20));
    viewer = new THTMLViewer(q.x1, q.y1, q.x2, q.y2, pageName.c_str(), opts & ~SaveUnder);
    Insert(viewer);
    if (opts & CopyAndSave) {
        RelativeRect(&q, S(20), -S(60), S(270), -S(20));
        Insert(new TTextButton(q.x1, q.y1, q.x2, q.y2, GetText(9, 13), -1, kCmdCopyText, CenterText | CenterVertically));
        RelativeRect(&q, -S(270), -S(60), -S(20), -S(20));
        Insert(new TTextButton(q.x1, q.y1, q.x2, q.y2, GetText(9, 14), -1, kCmdSaveText, CenterText | CenterVertically));
    }
    SelectControl(viewer);
    overwriteAnswer = 0;
    askName = 0;
}

TMiniBrowser::~TMiniBrowser() {
    // A name dialog still open writes into saveName as it goes.
    if (above) {
        TDialog* a = above;
        above = nullptr;
        delete a;
    }
    delete[] saveName;
}

std::string TMiniBrowser::SavePath(const char* name) {
    if (!name || !*name || name[0] == '.' || strchr(name, '/')) return "";
    std::string folder = DataFolder()[0] ? DataFolder() : CurrentFolder();
    return folder + "txt/" + name + ".txt";
}

void TMiniBrowser::AskName() {
    if (!saveName) saveName = new char[kSaveNameLength + 1]();
    auto S = ScaleToScreen;
    OpenChild(new TSaveNameDialog(S(320), S(200), GetText(9, 15), saveName, kSaveNameLength, &nameAccepted));
    askName = 0;
}

void TMiniBrowser::Save() {
    std::string path = SavePath(saveName);
    if (path.empty()) {
        // Not a name of a file in the txt folder: asked again.
        saveName[0] = 0;
        AskName();
        return;
    }
    auto S = ScaleToScreen;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && overwriteAnswer == 0) {
        OpenChild(new TQueryDialog(S(320), S(280), GetText(9, 17), &overwriteAnswer, 0));
        askName = 1;
        return;
    }
    std::string folder = path.substr(0, path.rfind('/'));
    EnsureFolder(folder.c_str());
    TStringList lines;
    viewer->TextLines(lines);
    bool saved = lines.SaveLines(path.c_str());
    OpenChild(new TMessageDialog(S(320), S(240), GetText(9, saved ? 16 : 18), path.c_str(), 0));
    delete[] saveName;
    saveName = nullptr;
    overwriteAnswer = 0;
    askName = 0;
}

void TMiniBrowser::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    if (e->command == kCmdCopyText && !pageName.empty()) CopyFileToClipboard(pageName.c_str());
    // The name and the question run on the first pass after the dialog
    // before them has closed.
    if (e->command == kCmdSaveText || (askName && overwriteAnswer == 0)) {
        AskName();
        return;
    }
    if (!saveName) return;
    if (saveName[0]) {
        Save();
    } else if (nameAccepted) {
        AskName();   // OK with no name
    } else {
        delete[] saveName;   // Escape: no saving
        saveName = nullptr;
    }
}
