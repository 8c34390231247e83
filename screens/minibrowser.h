// The help browser: a page (help page or text file) in the page viewer
// under a title, and, when asked for, buttons that copy the text to the
// clipboard or save it as a text file in the data folder's txt folder.
#pragma once
#include <cstdint>
#include <string>
#include "ui/dialog.h"

class THTMLViewer;

// Option of TMiniBrowser: the copy and save buttons.
constexpr uint32_t CopyAndSave = 0x40000;

class TMiniBrowser : public TDialog {
public:
    static constexpr int kSaveNameLength = 20;

    std::string pageName;          // the page shown
    char* saveName = nullptr;      // the name dialog's edit buffer, kSaveNameLength + 1 bytes, while saving
    uint8_t overwriteAnswer = 0;
    uint8_t askName = 0;           // ask for the name again
    uint8_t nameAccepted = 0;      // the name dialog closed with OK
    THTMLViewer* viewer = nullptr;

    // options: CopyAndSave, SaveUnder; the others (PlainText) go to the viewer.
    TMiniBrowser(int x1, int y1, int x2, int y2, const char* title, const char* page, uint32_t options);
    ~TMiniBrowser() override;
    void HandleEvent(TEvent* e) override;

    // Where a text named `name` is saved: <data folder>txt/<name>.txt, or ""
    // when the name would lead anywhere else (a '/', a leading '.', empty).
    static std::string SavePath(const char* name);

private:
    void AskName();
    void Save();
};
