// The desktop entry (a freedesktop .desktop file) of a pupil's icon.
#pragma once
#include <string>

// One argument of an Exec line: in double quotes, with '"', '`', '$' and
// '\' escaped by a backslash, then every backslash doubled (the file's own
// string escape) and '%' written "%%" (not a field code). UTF-8 in and out.
std::string QuoteExecArgument(const std::string& argument);

// A string value of an entry (Name=, Comment=, Path=): backslashes doubled.
std::string EscapeEntryValue(const std::string& value);

// The text of the entry: `name`, `comment` and `pupil` in UTF-8; `program`
// the absolute path of the program; `folder` the folder it must start in,
// or "" when it finds its data by itself. Empty when a text holds a control
// character (it would break the file's lines).
std::string DesktopEntryText(const std::string& name, const std::string& comment, const std::string& program,
                             const std::string& pupil, const std::string& folder);

// A file name for the pupil's entry that is the same for the same pupil,
// different for different pupils, and made only of letters, digits, '-' and
// '_' (other bytes as _XX in hexadecimal).
std::string EntryFileName(const std::string& pupil);
