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

// The bytes of a zip archive whose entries are deflated, as the service's packs are.
std::string deflatedZip(const std::vector<DeflatedEntry>& entries);

}  // namespace qm::test
