// Names of the entries of one folder, for the file list box.
#pragma once
#include <string>
#include "base/element.h"

// Scan flags.
constexpr int ScanFolders = 0x1;  // list sub-folders
constexpr int ScanFiles = 0x2;  // list files matching `extension`; with ScanFolders,
                                // folder names get a trailing '/'
constexpr int ScanSpaces = 0x20;  // underscores shown as spaces
constexpr int ScanNoExtension = 0x40;  // file names cut at their first '.'

// Elements are dstrings. Hidden entries (".name") are left out. Entries are sorted by name ignoring ASCII case, so
// the list reads the same whatever order the file system keeps.
class TFileList : public TStringList {
public:
    std::string extension;       // filter including its dot (".txt"); "" = none

    // Copies `extension` (null = none) and scans `folder` ("" = current).
    TFileList(const char* folder, const char* extension, int scanFlags);
    ~TFileList() override;

    // Appends the entries of `folder`; returns how many were offered (every
    // entry but "." and "..", listed or not). A missing folder gives 0.
    int Scan(const char* folder, int scanFlags);
};
