#pragma once
// Runs a program with a terminal for its output: standard output and standard error both go
// to a fresh pseudo-terminal, whose bytes are collected as the terminal receives them.
#include <string>
#include <vector>

namespace tools_test {

struct TerminalOutcome {
    int status = -1;     // the exit status, -1 when the program did not exit by itself
    std::string screen;  // every byte written to the terminal, in order
};

TerminalOutcome RunOnTerminal(const std::string& program, const std::vector<std::string>& args);

}  // namespace tools_test
