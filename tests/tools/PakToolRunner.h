#pragma once
// Runs the built corvessa-pak as its users do: a separate process with host paths, standard
// input closed, its output, error output and exit status collected.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace archive_test {

struct Outcome {
    int status = -1;  // the exit status, -1 when the tool did not exit by itself
    std::string out;
    std::string err;
};

// The tool is built beside the test programs; CORVESSA_BIN_DIR names another place.
std::filesystem::path ToolPath();

// Setups for RunLimited.
bool LimitFileSizeTo6000();           // a write past 6000 bytes fails with "file too large"
bool WithoutOverridingPermissions();  // a privileged tool obeys file permissions too, reading included

class PakToolRunner {
public:
    // Output is collected in files inside scratch, which must stay while the runner is used.
    explicit PakToolRunner(std::filesystem::path scratch) : FScratch(std::move(scratch)) {}

    Outcome Run(const std::vector<std::string>& args) const { return Spawn(ToolPath().string(), args); }
    // As Run, with childSetup called in the new process just before the tool starts (to limit
    // or take away what it may do). Only async-signal-safe calls belong there; when it
    // returns false the child ends with status 125 instead of running the tool.
    Outcome RunLimited(const std::vector<std::string>& args, bool (*childSetup)()) const;
    Outcome Spawn(const std::string& program, const std::vector<std::string>& args,
                  bool (*childSetup)() = nullptr) const;

    std::vector<std::string> extraEnvironment;  // replaces variables of the same name

private:
    std::filesystem::path FScratch;
};

}  // namespace archive_test
