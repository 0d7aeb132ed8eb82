// Prints "ready" once it has a window with a GL context.

#include <cstdio>

#include "bench/BareWindow.h"

int main() {
    const qm::bench::BareWindow window;
    std::puts("ready");
    std::fflush(stdout);
}
