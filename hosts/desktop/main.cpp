#include <iostream>
#include <vector>

#include "hosts/desktop/DesktopProgram.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = qm::Options::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (options && qm::runDesktopProgram(*options, error)) return 0;
    std::cerr << "quillmoor: " << error << '\n';
    return options ? 1 : 2;
}
