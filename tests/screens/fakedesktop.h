// The project's desktop-services library with fake lp, xclip and
// xdg-user-dir programs first on PATH, for screens that print, copy or make
// desktop icons. Each call of a fake appends its arguments (one per line,
// then "--end--") to <folder>/<name>.calls and keeps its input in
// <folder>/<name>.stdin.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace menutest {

class FakeDesktop {
public:
    // `folder` must exist and be empty of fakes; it holds the fakes and
    // their records. Only the named fakes are there: any other tool is
    // missing.
    FakeDesktop(const std::string& folder, const std::vector<std::string>& fakes) : folder_(folder) {
        const char* p = getenv("PATH");
        oldPath_ = p ? p : "";
        const char* d = getenv("DISPLAY");
        hadDisplay_ = d != nullptr;
        oldDisplay_ = d ? d : "";
        std::string tools = folder + "/tools";
        mkdir(tools.c_str(), 0755);
        for (const char* tool : {"/bin/cat", "/usr/bin/dirname"})
            links_ += symlink(tool, (tools + strrchr(tool, '/')).c_str()) == 0;
        for (const std::string& name : fakes) Write(name);
        setenv("PATH", (folder + ":" + tools).c_str(), 1);
        setenv("DISPLAY", ":99", 1);   // the fakes need no server
        const char* build = getenv("DORVA_BINARY_DIR");
        SetDesktopLibraryFile((std::string(build ? build : ".") + "/libdravolin.so").c_str());
    }
    ~FakeDesktop() {
        SetDesktopLibraryFile(nullptr);
        setenv("PATH", oldPath_.c_str(), 1);
        if (hadDisplay_) setenv("DISPLAY", oldDisplay_.c_str(), 1);
        else unsetenv("DISPLAY");
    }

    // The arguments of every call of a fake.
    std::vector<std::vector<std::string>> Calls(const std::string& name) const {
        std::vector<std::vector<std::string>> calls(1);
        std::string text = Read(folder_ + "/" + name + ".calls"), line;
        for (char c : text) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line == "--end--") calls.emplace_back();
            else calls.back().push_back(line);
            line.clear();
        }
        calls.pop_back();
        return calls;
    }
    std::string Input(const std::string& name) const { return Read(folder_ + "/" + name + ".stdin"); }

private:
    std::string folder_, oldPath_, oldDisplay_;
    bool hadDisplay_ = false;
    int links_ = 0;

    void Write(const std::string& name) const {
        std::string path = folder_ + "/" + name;
        FILE* f = fopen(path.c_str(), "w");
        if (!f) return;
        fprintf(f,
                "#!/bin/sh\nd=$(dirname \"$0\")\n"
                "for a in \"$@\"; do printf '%%s\\n' \"$a\"; done >> \"$d/%s.calls\"\n"
                "echo --end-- >> \"$d/%s.calls\"\ncat > \"$d/%s.stdin\"\n",
                name.c_str(), name.c_str(), name.c_str());
        fclose(f);
        chmod(path.c_str(), 0755);
    }
    static std::string Read(const std::string& path) {
        std::string s;
        FILE* f = fopen(path.c_str(), "rb");
        if (!f) return s;
        int c;
        while ((c = fgetc(f)) != EOF) s += static_cast<char>(c);
        fclose(f);
        return s;
    }
};

}  // namespace menutest
