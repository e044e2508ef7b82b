// link and unlink: a circuit file to the web page's link and back, byte
// for byte, and every link from outside that is not one refused with its
// reason and nothing written.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/session.h"
#include "tool/sketch.h"

namespace {

// Raw DEFLATE and base64url, made here with zlib and by hand, apart from
// the tool's own.
std::string rawDeflate(const std::string& bytes) {
    // The empty stream state leaves zlib its default allocator. Window bits of -15 give bare
    // DEFLATE with no zlib header or checksum around it, as a link's fragment holds it.
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the largest the result can be, so one deflate call with Z_FINISH has room to
    // end the stream; total_out then cuts the string to what was written.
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

// Bits collect at the low end of v and leave six at a time from the top; the mask drops those
// already used. Bits left over are padded with zeros and no = is added: the single byte 0xff gives
// 63, then 3 << 4 = 48, so "_w".
std::string base64url(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        v = v << 8 | b;
        for (bits += 8; bits >= 6; bits -= 6) out += digits[v >> (bits - 6) & 63];
    }
    if (bits) out += digits[v << (6 - bits) & 63];
    return out;
}

std::string linkOf(const std::string& bytes) {
    return "https://example.org/logicpad/#c=" + base64url(rawDeflate(bytes));
}

// runTool with standard input from the file `input`.
ToolRun toolWithInput(const std::vector<std::string>& args, const std::string& input) {
    // The redirection sits in a script so that exec "$@" hands the tool its arguments unchanged.
    // Arguments are put in single quotes, so none may hold one itself, and `input` is not quoted
    // at all, so it must be a plain name.
    writeFile("run.sh", "exec \"$@\" < " + input + "\n");
    std::string command = "sh run.sh '" + std::string(LOGICPAD_TOOL) + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    ToolRun r;
    const int raw = std::system((command + " > tool.out 2> tool.err").c_str());
    // A run ended by a signal has no exit status; -1 keeps it from matching an expected 0, 1 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile("tool.out");
    r.err = readFile("tool.err");
    return r;
}

std::string example(const char* name) { return readFile(std::string(LOGICPAD_SOURCE_DIR) + "/examples/" + name); }

TEST(Link, CircuitsGoThereAndBackByteForByte) {
    TempDir dir;
    // A record is 10 bytes, so the loop stops at 1,048,560, 16 bytes short of 1 MiB.
    std::string big;  // near the limit: every record a switch
    while (big.size() < (1u << 20) - 20) big += "6 30 30 0\n";
    const std::pair<const char*, std::string> files[] = {
        {"half adder", example("half-adder")},
        {"4-bit adder", example("ripple-adder-4")},
        {"empty", ""},
        {"CR LF and a tab", "6 30 30 0\r\n\t5 100 100 1\r\n"},
        {"near 1 MiB", big},
    };
    for (const auto& [what, bytes] : files) {
        writeFile("c.txt", bytes);
        const ToolRun link = runTool({"link", "c.txt", "--site", "https://example.org/logicpad/"});
        ASSERT_EQ(link.status, 0) << what << link.err;
        ASSERT_EQ(link.out.rfind("https://example.org/logicpad/#c=", 0), 0u) << what;
        ASSERT_EQ(link.out.back(), '\n');
        // The site's address is 29 characters, so this length less 29 is that of the fragment,
        // which cuts the newline off the link printed without --site below.
        const std::string printed = link.out.substr(0, link.out.size() - 1);
        EXPECT_EQ(printed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_",
                                            printed.find("#c=") + 3),
                  std::string::npos)
            << what;
        // Its own links, links made elsewhere, and the fragment alone.
        for (const std::string& l :
             {printed, linkOf(bytes), runTool({"link", "c.txt"}).out.substr(0, printed.size() - 29)}) {
            // Removed before each unlink, so that a file left by the pass before cannot stand in
            // for one that was not written.
            std::filesystem::remove("out");
            const ToolRun back = runTool({"unlink", l, "-o", "out"});
            EXPECT_EQ(back.status, 0) << what << back.err;
            EXPECT_EQ(readFile("out"), bytes) << what;
            // The newline is part of the input here, and unlink must not take it for a character
            // of the link.
            writeFile("link.txt", l + "\n");
            std::filesystem::remove("out");
            EXPECT_EQ(toolWithInput({"unlink", "-", "-o", "out"}, "link.txt").status, 0) << what;
            EXPECT_EQ(readFile("out"), bytes) << what;
        }
    }
}

TEST(Link, HostileLinksAreRefusedWithTheirReasonAndWriteNothing) {
    TempDir dir;
    // Every refusal below names this file as its output, so its old text shows that nothing was
    // written over it.
    writeFile("out", "kept\n");
    // DEFLATE marks its own last block, so an inflater could stop there and never notice these
    // four bytes.
    const std::string junkAfter = rawDeflate("6 30 30 0\n") + "junk";
    // Five base64 characters leave one over after a group of four, and its six bits cannot make a
    // byte. The 64 MiB of spaces shrink about a thousandfold, so that link is short enough for the
    // command line too. Bytes are counted from 1: the ten of the record, then \x01 as byte 11.
    const struct {
        const char* what;
        std::string link, reason;
    } links[] = {
        {"no fragment", "https://example.org/logicpad/", "no #c= in it"},
        {"another fragment", "https://example.org/logicpad/#files", "no #c= in it"},
        {"a character outside base64url", "#c=ab+d", "not written as such a link is"},
        {"a length base64 cannot have", "#c=abcde", "not written as such a link is"},
        {"not DEFLATE", "#c=" + base64url("\xff\xff\xff\xff this is not deflate"), "does not inflate"},
        {"cut short", "#c=" + base64url(rawDeflate(example("half-adder")).substr(0, 20)), "does not inflate"},
        {"junk after the end", "#c=" + base64url(junkAfter), "does not inflate"},
        {"a bomb of 64 MiB", linkOf(std::string(64u << 20, ' ')), "more than a circuit file may (1 MiB)"},
        {"binary bytes", linkOf(std::string("6 30 30 0\n\x01\x80", 12)), "byte 11 is not text"},
        {"too long to be a circuit's", "#c=" + std::string(1500000, 'A'), "longer than any circuit gives"},
        {"endless", "#c=" + std::string(8u << 20, 'A'), "longer than any circuit gives"},
    };
    for (const auto& l : links) {
        // The longest do not fit on a command line; every one is also
        // given on standard input.
        if (l.link.size() < 100000) {
            const ToolRun r = runTool({"unlink", l.link, "-o", "out"});
            EXPECT_EQ(r.status, 1) << l.what;
            EXPECT_NE(r.err.find(l.reason), std::string::npos) << l.what << ": " << r.err;
        }
        writeFile("link.txt", l.link + "\n");
        const ToolRun r = toolWithInput({"unlink", "-", "-o", "out"}, "link.txt");
        EXPECT_EQ(r.status, 1) << l.what;
        EXPECT_NE(r.err.find(l.reason), std::string::npos) << l.what << ": " << r.err;
        // The message must stay short even when the link is megabytes long, so it cannot repeat
        // the link.
        EXPECT_LT(r.err.size(), 200u) << l.what;
        EXPECT_EQ(readFile("out"), "kept\n") << l.what;
    }
    EXPECT_EQ(runTool({"unlink", "#c=AAAA"}).status, 2) << "-o is required";
}

TEST(Link, RefusesFilesThatAreNoCircuitText) {
    TempDir dir;
    // The length is given because the NUL, the 11th byte, would otherwise end the string.
    writeFile("binary", std::string("6 30 30 0\n\0", 11));
    // One byte over the limit, and all of it newlines, so the size alone is at fault.
    writeFile("big", std::string((1u << 20) + 1, '\n'));
    for (const char* f : {"binary", "big", "missing", "."}) {
        const ToolRun r = runTool({"link", f});
        EXPECT_EQ(r.status, 1) << f;
        EXPECT_EQ(r.out, "") << f;
        EXPECT_NE(r.err.find(f), std::string::npos) << r.err;
    }
    // The site has a fragment already, so #c= cannot follow it. Status 2, not the 1 of an absent
    // file, shows the option is refused before x is looked for.
    EXPECT_EQ(runTool({"link", "x", "--site", "https://e.org/#a"}).status, 2);
}

}  // namespace
