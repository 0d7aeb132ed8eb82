/*
 * Runs shell commands for tests and supplies a Python script that makes the pictures, profiles and
 * archives they feed on. The script is embedded as a string, put on disk at the first request for
 * it, and then named in commands that a test hands to the shell runner. Both functions append file
 * names straight to the folder, so the folder must end in a slash. The runner turns the exit
 * status into a gtest result and carries the error output into the failure message.
 */
#include "tests/support/RealTools.h"

#include <cstdlib>

#include "base/Text.h"
#include "engine/io/Files.h"

namespace qm::test {
namespace {

// Odd sizes give the spare column to the right half and the spare row to the lower one: a width of
// 5 is 2 red and 3 green pixels. An archive entry is split at its first "=", so its text may hold
// more of them but its name none. A profile has 128 bytes of header, 4 of tag count and 12 of tag
// entry, so its size must be at least 144.
constexpr const char* kScript = R"(import struct, sys, zipfile, zlib

def rows(width, height):
    left, right = width // 2, width - width // 2
    top = b"\xff\x00\x00" * left + b"\x00\xff\x00" * right
    bottom = b"\x00\x00\xff" * width
    for y in range(height):
        yield top if y < height // 2 else bottom

def ppm(width, height):
    out = sys.stdout.buffer
    out.write(b"P6\n%d %d\n255\n" % (width, height))
    for row in rows(width, height):
        out.write(row)

def png(width, height, path):
    packer = zlib.compressobj(9)
    data = b"".join(packer.compress(b"\0" + row) for row in rows(width, height)) + packer.flush()
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b""))

class RawName(zipfile.ZipInfo):
    """An entry whose name is written as the given bytes, with no UTF-8 flag."""
    def _encodeFilenameFlags(self):
        return self.raw, self.flag_bits & ~0x800

def archive(path, mode, entries):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        for entry in entries:
            name, text = entry.split("=", 1)
            if mode == "utf8":
                out.writestr(name, text.encode())
                continue
            info = RawName(name, (2024, 5, 1, 12, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            if mode == "gbk":
                info.raw = name.replace("/", "\\").encode("gbk")
                info.create_system = 0
            else:
                info.raw = name.encode("gbk")
                info.create_system = 3
                unicode = b"\x01" + struct.pack("<I", zlib.crc32(info.raw)) + name.encode()
                info.extra = struct.pack("<HH", 0x7075, len(unicode)) + unicode
            out.writestr(info, text.encode())

def profile(size, path):
    """A print profile of that size, as the larger ones of printers and presses are, of one private tag."""
    white = struct.pack(">iii", 63190, 65536, 54061)
    header = struct.pack(">I4sI4s4s4s6H4s4sI4s4sQI12s4s44s", size, b"none", 0x02100000, b"prtr", b"RGB ", b"XYZ ",
                         2024, 5, 1, 12, 0, 0, b"acsp", b"none", 0, b"none", b"none", 0, 0, white, b"none", bytes(44))
    table = struct.pack(">I4sII", 1, b"zzzz", 144, size - 144)
    with open(path, "wb") as out:
        out.write(header + table + bytes(size - 144))

kind = sys.argv[1]
if kind == "ppm":
    ppm(int(sys.argv[2]), int(sys.argv[3]))
elif kind == "png":
    png(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
elif kind == "icc":
    profile(int(sys.argv[2]), sys.argv[3])
else:
    archive(sys.argv[2], sys.argv[3], sys.argv[4:])
)";

}  // namespace

::testing::AssertionResult runTool(const std::string& folder, const std::string& command) {
    const std::string errors = folder + "tool-errors.txt";
    // The braces gather the error output of a whole list or pipeline into the one file. The folder
    // stands in single quotes, so spaces in it are fine but a single quote would end it early.
    const std::string line = format("cd '%s' && { %s ; } 2>'%s'", folder, command, errors);
    if (std::system(line.c_str()) == 0) return ::testing::AssertionSuccess();
    // An unreadable error file leaves the message with the command alone.
    return ::testing::AssertionFailure() << command << ": " << files::read(errors).value_or("");
}

std::string madeScript(const std::string& folder) {
    const std::string path = folder + "made.py";
    // A script already in the folder is used as it stands.
    if (!files::isFile(path)) files::writeAtomically(path, kScript);
    return path;
}

}  // namespace qm::test
