#pragma once

#include <string>
#include <vector>

namespace qm::test {

struct DeflatedEntry {
    std::string name;
    std::string bytes;
    // How many times the bytes follow one another, so that a huge entry needs no huge text.
    int times = 1;
};

// Raw deflate, as a zip entry holds it. Unless it `ends` the stream, it is flushed whole instead, so that copies of
// it follow one another in one stream.
std::string rawDeflated(const std::string& bytes, bool ends = true);

// The bytes of a zip archive whose entries are deflated, as the service's packs are.
std::string deflatedZip(const std::vector<DeflatedEntry>& entries);

// 1,024 folder entries whose names, "0000/a/a/.../a/", are 509 bytes long: 259,072 folders from 1.1 MB.
std::string deepFoldersZip();

}  // namespace qm::test
