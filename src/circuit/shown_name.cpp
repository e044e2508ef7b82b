/*
 * Makes names fit for one line of text: shownName scans for bytes that need hiding and hands such
 * a name to quotedName, which escapes it byte by byte. Both rely on the same two control tests, so
 * they agree on what must not pass.
 */
#include "circuit/shown_name.h"

#include <cstdio>

namespace {

const char* escapeOf(unsigned char c) {
    switch (c) {
    case '\n': return "\\n";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: return nullptr;
    }
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// U+0080 to U+009F in UTF-8: the C1 controls, which a terminal may take as
// the start of an escape sequence as it takes ESC.
bool startsC1(const std::string& s, std::size_t at) {
    // The length test comes first, so a lone 0xc2 at the end is not read past.
    return at + 1 < s.size() && static_cast<unsigned char>(s[at]) == 0xc2 &&
           static_cast<unsigned char>(s[at + 1]) >= 0x80 && static_cast<unsigned char>(s[at + 1]) <= 0x9f;
}

void appendHex(std::string& out, unsigned char c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(c));
    out += hex;
}

}  // namespace

std::string quotedName(const std::string& name) {
    std::string out = "\"";
    for (std::size_t at = 0; at < name.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(name[at]);
        // Asked before isControl, so a newline becomes \n and not \x0a.
        if (const char* escape = escapeOf(c)) {
            out += escape;
        } else if (isControl(c)) {
            appendHex(out, c);
        } else if (startsC1(name, at)) {
            appendHex(out, c);
            // Takes the second byte too: U+009B comes out as \xc2\x9b.
            appendHex(out, static_cast<unsigned char>(name[++at]));
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string shownName(const std::string& name) {
    // A backslash alone does not force quotes: a\b stays as it is.
    bool plain = name.empty() || name[0] != '"';
    for (std::size_t at = 0; plain && at < name.size(); ++at)
        plain = !isControl(static_cast<unsigned char>(name[at])) && !startsC1(name, at);
    return plain ? name : quotedName(name);
}
