// The languages the program speaks and writes, and which one is in use.
// Every language is data: lang/<code>/ in the data folder holds its string
// file, help pages, instruction templates and sound archive; English lies
// at the top of the data folder and fills whatever another language lacks.
#pragma once
#include <functional>
#include <string>

// Languages by index; the options dialog offers them in this order.
constexpr int kLanguageEnglish = 0;
constexpr int kLanguageCount = 5;
// Two-letter codes by index: "en", "it", "de", "fr", "es".
const char* LanguageCode(int language);
// Index of a locale or language value ("it", "it_IT.UTF-8", "de-AT",
// "fr_CA@euro"), or -1 when it names none of ours.
int LanguageOfLocale(const char* value);

// The desktop's language: the first entry of LANGUAGE (a list separated by
// ':') that is one of ours, else the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty, else English. `lookup` reads a variable (null
// when unset); getenv by default.
using TEnvLookup = std::function<const char*(const char*)>;
int LanguageFromEnvironment(const TEnvLookup& lookup = nullptr);

// The language of the teacher's screens: key LANGUAGE of config.ini (the
// user's, then the shared one) when it names one of ours, else the desktop's.
int ProgramLanguage();
// Keeps `language` in the user's config.ini (every other line stays as it
// was); false when it could not be written.
bool SaveProgramLanguage(int language);
// Writes key=value into section `section` of the configuration file at
// `path`, replacing the key's first entry there or adding it; the file is
// replaced whole or not at all.
bool WriteConfigValue(const char* path, const char* section, const char* key, const char* value);

// Path of data file `name` for `language`: "lang/<code>/<name>" when that
// file can be read, else `name` itself (English). The first time a
// language's file is missing, one line on standard error says so.
std::string LanguageFile(int language, const char* name);
// Same for the language in use.
std::string LocalFile(const char* name);

// Loads the string file `name` ("dorva.str") of `language` with the English
// one beneath it for missing texts, and makes it the table GetText reads.
// False when not even the English file can be read (the table is then left
// as it was).
bool UseLanguage(int language, const char* name = "dorva.str");
// The language in use (English before UseLanguage).
int CurrentLanguage();
// Frees the loaded tables (at exit).
void ReleaseLanguage();
