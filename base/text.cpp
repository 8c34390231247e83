/*
 * Edits, searches and converts zero-terminated byte strings and formats times. The char* helpers
 * shorten or change the caller's buffer itself, so they need writable memory, while the replacing
 * and converting functions build new strings. The time texts live in one static buffer per
 * formatter, which the forms without an argument share by passing Now() on.
 */
#include "base/text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

char* StripChar(char* s, char c) {
    if (!s) return s;
    // The write pointer is at most level with the read pointer, so unread characters are not
    // overwritten.
    char* w = s;
    for (char* r = s; *r; ++r)
        if (*r != c) *w++ = *r;
    *w = 0;
    return s;
}

char* ToLowerAscii(char* s) {
    if (!s) return s;
    for (char* p = s; *p; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
    return s;
}

char LowerLatin1(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Both ranges lie 32 below their small letters: 0xC9 becomes 0xE9. 0xDF has no capital in this
    // range and stays out.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 32);
    return c;
}

char* CollapseSpaces(char* s) {
    if (!s) return s;
    // The test looks at the last character written, so the first space of a run is kept and the
    // following ones are dropped.
    char* w = s;
    for (char* r = s; *r; ++r)
        if (!(*r == ' ' && w > s && w[-1] == ' ')) *w++ = *r;
    *w = 0;
    return s;
}

char* TrimSpaces(char* s) {
    if (!s) return s;
    // Trailing spaces go first: a text of spaces only is already empty when the leading ones are
    // counted, so lead stays 0.
    size_t n = strlen(s);
    while (n > 0 && s[n - 1] == ' ') s[--n] = 0;
    size_t lead = 0;
    while (s[lead] == ' ') ++lead;
    // The ranges overlap, hence memmove; the + 1 takes the terminating zero along.
    if (lead) memmove(s, s + lead, n - lead + 1);
    return s;
}

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
    if (pattern.empty()) return std::string(text);   // nothing sensible to replace
    std::string out;
    size_t from = 0;
    for (size_t hit = text.find(pattern); hit != std::string_view::npos; hit = text.find(pattern, from)) {
        out.append(text, from, hit - from).append(replacement);
        // The search goes on behind the hit in the source, so replacements are not searched again:
        // "aaa" with "aa" replaced by "b" gives "ba".
        from = hit + pattern.size();
    }
    return out.append(text, from);
}

std::string ReplaceFirst(std::string text, std::string_view pattern, std::string_view replacement) {
    size_t hit = pattern.empty() ? std::string::npos : text.find(pattern);
    if (hit != std::string::npos) text.replace(hit, pattern.size(), replacement);
    return text;
}

const char* TimeText(const std::tm& t) {
    static char buf[32];
    snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

const char* DateText(const std::tm& t) {
    static char buf[32];
    snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
    return buf;
}

static std::tm Now() {
    time_t now = time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

const char* TimeText() { return TimeText(Now()); }
const char* DateText() { return DateText(Now()); }

std::string Utf8ToLatin1(const char* text) {
    std::string out;
    if (!text) return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned char c = *p;
        // Number of continuation bytes the lead byte announces; 0 for ASCII and for bytes that
        // cannot start a sequence.
        int extra = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
        if (extra > 0) {
            // Smallest code that needs each length; a lower one is an overlong form and is refused
            // below.
            static constexpr uint32_t shortest[4] = {0, 0x80, 0x800, 0x10000};
            // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07. For C3 A9, 3 << 6 | 0x29
            // gives 0xE9.
            uint32_t code = c & (0x3F >> extra);
            int i = 1;
            // The terminating zero is no continuation byte, so a sequence cut off by the end of
            // the text stops the loop there.
            for (; i <= extra && (p[i] & 0xC0) == 0x80; ++i) code = code << 6 | (p[i] & 0x3F);
            if (i > extra && code >= shortest[extra]) {
                out += code <= 0xFF ? static_cast<char>(code) : '?';
                p += extra + 1;
                continue;
            }
        }
        out += static_cast<char>(c);   // ASCII, or a byte that starts no sequence
        ++p;
    }
    return out;
}

std::string Latin1ToUtf8(const char* text) {
    std::string out;
    if (!text) return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else {
            // The top two bits go into the lead byte, the lower six into the second: 0xE9 becomes
            // C3 A9.
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return out;
}
