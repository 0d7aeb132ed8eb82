/*
 * Forks, turns the child's standard output into the pipe that readLine reads, and executes the
 * command there; end signals and reaps the child, and the destructor does so with SIGKILL if
 * nobody has.
 */
#include "tests/journeys/support/ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>
#include <utility>

namespace qm::test {

ChildProcess::ChildProcess(std::vector<std::string> command) {
    std::vector<char*> arguments;
    for (auto& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0 || (id_ = fork()) < 0) throw std::runtime_error("cannot run " + command[0]);
    if (id_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(ends[1], STDOUT_FILENO);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    // With the parent's copy of the write end open, readLine would never see the end of the
    // output.
    close(ends[1]);
    output_ = fdopen(ends[0], "r");
}

ChildProcess::~ChildProcess() {
    if (id_ > 0) end(SIGKILL);
    std::fclose(output_);
}

std::string ChildProcess::readLine() {
    std::string line;
    for (int byte; (byte = std::fgetc(output_)) != EOF && byte != '\n';) line += static_cast<char>(byte);
    return line;
}

int ChildProcess::end(int signal) {
    int status = 0;
    kill(id_, signal);
    // Clearing the id here keeps the destructor from signalling a process that is already reaped,
    // whose number may be in use again.
    waitpid(std::exchange(id_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace qm::test
