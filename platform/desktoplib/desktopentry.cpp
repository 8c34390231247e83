/*
 * Builds the text and the file name of a desktop entry that starts a program with a pupil as its
 * argument. Plain values are escaped once by EscapeEntryValue; Exec arguments are quoted first and
 * then pass through it as well.
 */
#include "platform/desktoplib/desktopentry.h"

#include <cstdio>

namespace {

bool HasControlCharacter(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

// The two passes add up: a$b becomes "a\$b" and then "a\\$b", and one backslash ends as four. A
// percent sign is doubled because it starts a field code in Exec.
std::string QuoteExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        switch (c) {
        case '"':
        case '`':
        case '$':
            quoted += '\\';
            quoted += c;
            break;
        case '\\':
            quoted += "\\\\";   // escaped for the Exec rules ...
            break;
        case '%':
            quoted += "%%";
            break;
        default:
            quoted += c;
        }
    }
    quoted += '"';
    return EscapeEntryValue(quoted);   // ... and again for the file's string rules
}

std::string EscapeEntryValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string DesktopEntryText(const std::string& name, const std::string& comment, const std::string& program,
                             const std::string& pupil, const std::string& folder) {
    // A line break inside a value would start a new line of the entry, so such input gives an
    // empty text.
    for (const std::string* s : {&name, &comment, &program, &pupil, &folder})
        if (HasControlCharacter(*s)) return "";
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.0\n";
    text += "Name=" + EscapeEntryValue(name) + "\n";
    text += "Comment=" + EscapeEntryValue(comment) + "\n";
    text += "Exec=" + QuoteExecArgument(program) + " " + QuoteExecArgument(pupil) + "\n";
    if (!folder.empty()) text += "Path=" + EscapeEntryValue(folder) + "\n";
    text += "Icon=dorva\n";
    text += "Terminal=false\n";
    text += "Categories=Education;\n";
    return text;
}

std::string EntryFileName(const std::string& pupil) {
    std::string file = "dorva-";
    for (unsigned char c : pupil) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (plain) {
            file += static_cast<char>(c);
        } else {
            // The underscore is itself encoded, as _5F, so different pupils get different names:
            // "Eva 1" gives "dorva-Eva_201.desktop".
            char hex[4];
            snprintf(hex, sizeof hex, "_%02X", c);
            file += hex;
        }
    }
    return file + ".desktop";
}
