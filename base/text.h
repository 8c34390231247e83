// Text helpers on Latin-1 byte strings.
#pragma once
#include <ctime>
#include <string>
#include <string_view>

// In place; each returns its argument (null stays null).
char* StripChar(char* s, char c);
char* ToLowerAscii(char* s);

// One character in lower case: A-Z and the accented capitals of Latin-1
// (0xC0..0xDE, not the sign 0xD7). Pupils' names are matched with it.
char LowerLatin1(char c);
char* CollapseSpaces(char* s);
char* TrimSpaces(char* s);

// A copy of `text` with every occurrence of `pattern`, found left to right
// without overlapping, replaced; an empty pattern replaces nothing.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);
// `text` with its first occurrence replaced; chained as
// text = ReplaceFirst(std::move(text), ...).
std::string ReplaceFirst(std::string text, std::string_view pattern, std::string_view replacement);

// Local time as text, in a static buffer overwritten by the next call.
const char* TimeText();   // "09:05:03"
const char* DateText();   // "07/03/2009"
// The same for a given broken-down time (own static buffers as above).
const char* TimeText(const std::tm& t);
const char* DateText(const std::tm& t);

// The system hands out texts in UTF-8 (command line, window titles, desktop
// files); the program keeps Latin-1, the encoding of its string file.
// Bytes that are not valid UTF-8 are taken as Latin-1 already; characters
// beyond Latin-1 become '?'.
std::string Utf8ToLatin1(const char* text);
std::string Latin1ToUtf8(const char* text);
