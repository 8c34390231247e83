// Compiles the UTF-8 text source of the string file into its binary layout.
#pragma once
#include <string>
#include <vector>

// Source: lines "group<TAB>number<TAB>text" (group and number 0..65535; the
// text may be missing or contain further tabs), '#' lines and blank lines
// ignored, escapes \\ \t \n in the text. Output: u32 N, N records (u32 key =
// group * 65536 + number, u32 offset) sorted by key, then the zero-terminated
// Latin-1 texts. False with `error` ("NAME:LINE: what") on a malformed line,
// a character outside Latin-1 or a key given twice; `name` labels messages.
bool CompileStrings(const std::string& source, const std::string& name,
                    std::vector<unsigned char>& out, std::string& error);

// Reads SRC, compiles it and writes OUT; false with `error` on any failure
// (OUT is then not written).
bool CompileStringFile(const std::string& srcPath, const std::string& outPath, std::string& error);
