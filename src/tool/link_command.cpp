// link and unlink: a circuit file to a link of the web page and back. The
// page's Copy link writes such links, and opening one loads its circuit
// with nothing fetched; a teacher turns the links handed in into files
// for grade.
//
// The link's form: PAGE#c=DATA, DATA being the file's bytes compressed as
// raw DEFLATE (RFC 1951) and written in base64url (RFC 4648, section 5)
// without padding. A link comes from outside, so unlink refuses, with a
// reason and before writing anything, what is not that form, does not
// inflate, inflates to more than a circuit file may hold, or is not text.
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/atomic_write.h"
#include "files/regular_file.h"
#include "tool/args.h"
#include "tool/commands.h"
#include "tool/output.h"

namespace {

// A circuit file is at most this many bytes, as the page takes it: the
// store's 200 elements need far less.
constexpr std::size_t largestCircuit = std::size_t(1) << 20;
// DEFLATE's stored blocks add 5 bytes a 65535, so no file within the limit
// needs more than this many characters of base64url.
constexpr std::size_t longestData = ((largestCircuit + 5 * (largestCircuit / 65535 + 1) + 16) * 4 + 2) / 3;
const std::string fragmentStart = "#c=";

const char* linkHelp =
    "usage: logicpad-tool link FILE [--site URL]\n"
    "Prints the link that opens the circuit FILE in the web page, with the\n"
    "circuit in the link itself: URL#c=DATA, DATA being FILE's bytes\n"
    "compressed as raw DEFLATE and written in base64url without padding (the\n"
    "form the page's Copy link writes). Without --site it prints #c=DATA,\n"
    "to be put after the page's address. FILE must be a text file of at most\n"
    "1 MiB. Exit status: 0 when printed, 1 when FILE cannot be used, 2 for a\n"
    "mistake on the command line.\n";

const char* unlinkHelp =
    "usage: logicpad-tool unlink LINK -o FILE\n"
    "Writes the circuit that LINK (a link of the page's Copy link, or its\n"
    "part from #c=) holds to FILE, byte for byte, whole or not at all; LINK\n"
    "- reads the link from standard input (a long one may not fit on a\n"
    "command line), up to its first line end. A\n"
    "LINK that is not of that form, does not inflate, holds more than 1 MiB\n"
    "or holds what is not text is refused with the reason, and nothing is\n"
    "written. Exit status: 0 when written, 1 when LINK is refused or FILE\n"
    "cannot be written, 2 for a mistake on the command line.\n";

const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string base64url(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        unsigned v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? (unsigned char)bytes[i + k] : 0);
        for (std::size_t k = 0; k <= n; ++k) out += alphabet[v >> (18 - 6 * k) & 63];
    }
    return out;
}

// The bytes of base64url DATA; false when it is not that.
bool fromBase64url(const std::string& data, std::string& bytes) {
    if (data.size() % 4 == 1) return false;
    unsigned v = 0;
    int bits = 0;
    for (char c : data) {
        const char* at = c ? std::strchr(alphabet, c) : nullptr;
        if (!at) return false;
        v = (v << 6 | unsigned(at - alphabet)) & 0xffffff;
        if ((bits += 6) >= 8) bytes += char(v >> (bits -= 8) & 0xff);
    }
    return true;
}

// Why BYTES is no circuit file's text (printable ASCII, tabs and line
// ends), or empty.
std::string notText(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = bytes[i];
        if (!(b == '\t' || b == '\n' || b == '\r' || (b >= 32 && b < 127)))
            return "it is not a circuit file (byte " + std::to_string(i + 1) + " is not text)";
    }
    return "";
}

std::string deflated(const std::string& bytes) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The inflated PACKED, at most largestCircuit bytes; false with the reason
// when it does not inflate whole to that, with nothing after its end.
bool inflated(const std::string& packed, std::string& bytes, std::string& why) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) {
        why = "the link cannot be inflated here (zlib)";
        return false;
    }
    bytes.assign(largestCircuit + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(bytes.data());
    z.avail_out = uInt(bytes.size());
    const int result = inflate(&z, Z_FINISH);
    const std::size_t out = z.total_out, left = z.avail_in;
    inflateEnd(&z);
    if (out > largestCircuit)
        why = "it holds more than a circuit file may (1 MiB)";
    else if (result != Z_STREAM_END || left)
        why = "its circuit is damaged (it does not inflate)";
    bytes.resize(out);
    return why.empty();
}

// The circuit file that LINK holds; false with the reason.
bool linkedCircuit(const std::string& link, std::string& bytes, std::string& why) {
    const std::size_t at = link.find('#');
    if (at == std::string::npos || link.compare(at, fragmentStart.size(), fragmentStart)) {
        why = "it holds no circuit (no #c= in it)";
        return false;
    }
    const std::string data = link.substr(at + fragmentStart.size());
    std::string packed;
    if (data.size() > longestData)
        why = "it is longer than any circuit gives";
    else if (!fromBase64url(data, packed))
        why = "it is not written as such a link is";
    else if (inflated(packed, bytes, why))
        why = notText(bytes);
    return why.empty();
}

int refused(const char* command, const std::string& what, const std::string& why) {
    std::fprintf(stderr, "logicpad-tool %s: %s: %s\n", command, what.c_str(), why.c_str());
    return 1;
}

// The link on standard input, up to its first line end, with a little room
// past the longest a circuit gives so that one longer is refused as such.
std::string linkFromInput() {
    std::string link;
    for (int c; link.size() <= longestData + 4096 && (c = std::getchar()) != EOF && c != '\n' && c != '\r';)
        link += char(c);
    return link;
}

// Where a link is named in a message: whole when short, else its start.
std::string shownLink(const std::string& link) { return link.size() <= 60 ? link : link.substr(0, 57) + "..."; }

}  // namespace

int linkCommand(const Args& args) {
    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, OptionTable{{}, {"--site"}}, line, error)) return usageError("link", error);
    if (line.help) {
        std::fputs(linkHelp, stdout);
        return 0;
    }
    if (line.files.size() != 1) return usageError("link", "name one circuit FILE");
    const std::string site = line.has("--site") ? line.value("--site") : "";
    if (site.find('#') != std::string::npos)
        return usageError("link", "--site " + site + ": the page's address has no #");
    const std::string& path = line.files[0];
    std::string bytes, why;
    if (!readRegularFile(path, largestCircuit, bytes, why))
        return refused("link", path, "cannot be read (" + why + ")");
    if (!(why = notText(bytes)).empty()) return refused("link", path, why);
    if (!writeOut(site + fragmentStart + base64url(deflated(bytes)) + "\n")) {
        std::fputs("logicpad-tool link: the link could not be written\n", stderr);
        return 1;
    }
    return 0;
}

int unlinkCommand(const Args& args) {
    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, OptionTable{{}, {"-o"}}, line, error)) return usageError("unlink", error);
    if (line.help) {
        std::fputs(unlinkHelp, stdout);
        return 0;
    }
    if (line.files.size() != 1) return usageError("unlink", "name one LINK");
    if (!line.has("-o")) return usageError("unlink", "-o FILE is required");
    const std::string link = line.files[0] == "-" ? linkFromInput() : line.files[0];
    std::string bytes, why;
    if (!linkedCircuit(link, bytes, why)) return refused("unlink", "the link " + shownLink(link), why);
    const std::string target = resolvedPath(line.value("-o"));
    if (!writeFileAtomically(target, bytes, modeForReplacing(target)))
        return refused("unlink", line.value("-o"), "cannot be written (" + std::string(std::strerror(errno)) + ")");
    return 0;
}
