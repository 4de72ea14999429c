/*
 * Starts a program on a new pseudo-terminal of 24 rows by 120 columns, gathers its output until
 * the terminal closes, and only then collects its exit status. Reading first matters: a program
 * that filled the terminal's buffer would otherwise block while its parent waited for it to end.
 */
#include "tests/tools/TerminalRun.h"

#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace tools_test {

TerminalOutcome RunOnTerminal(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into words, which must not change until execv has run.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Raw output: the bytes arrive as written, without newlines turned into CR LF.
    termios mode{};
    cfmakeraw(&mode);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 120;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &mode, &size);
    if (child < 0) throw std::runtime_error("forkpty failed");
    if (child == 0) {
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and stream buffers copied from the parent. 127 is the
        // shell's status for a command that cannot be run.
        _exit(127);
    }
    TerminalOutcome outcome;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got > 0) {
            outcome.screen.append(buffer, static_cast<size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program and its terminal are gone
        }
    }
    close(terminal);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal keeps the default of -1.
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    return outcome;
}

}  // namespace tools_test
