#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qm::test {

// A program that a test runs, reads and ends. It does not outlive this object or the test's process.
class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> command);
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    // The next line of its output, which may be read after its end too; empty when there will be no more.
    std::string readLine();
    // Sends the signal and waits. Gives the exit status, or minus the signal that ended it.
    int end(int signal);
    pid_t id() const { return id_; }

private:
    pid_t id_ = 0;
    std::FILE* output_ = nullptr;
};

}  // namespace qm::test
