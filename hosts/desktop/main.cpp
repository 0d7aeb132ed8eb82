#include <cstdlib>
#include <iostream>
#include <vector>

#include "hosts/desktop/DesktopProgram.h"
#include "hosts/desktop/EndSignals.h"

int main(int argc, char** argv) {
    // Before any thread starts, so that the main thread alone takes them.
    qm::holdEndSignals();
    std::string error;
    const auto options = qm::Options::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    const bool ran = options && qm::runDesktopProgram(*options, error);
    if (!ran) std::cerr << "quillmoor: " << error << '\n';
    std::cout.flush();
    // All is saved by now, but workers may still be inside libraries that tear themselves down at an ordinary exit.
    std::quick_exit(ran ? 0 : options ? 1 : 2);
}
