/*
 * Starts a program as a child process, waits for it and returns its exit status with all it wrote.
 * Spawn prepares the arguments, environment and output files, then takes one of two ways:
 * posix_spawn normally, or fork and RunChild when a setup must run inside the child. The output
 * goes through two fixed files in the scratch folder, so one runner can serve only one run at a
 * time.
 */
#include "tests/tools/PakToolRunner.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string_view>

#include "tests/support/TestSupport.h"

// POSIX leaves the declaration of environ to the program.
extern char** environ;

namespace archive_test {

namespace fs = std::filesystem;

fs::path ToolPath()
{
    // An empty variable counts as unset. The fallback is the folder of the running test program,
    // whatever the working directory.
    if (const char* dir = std::getenv("CORVESSA_BIN_DIR"); dir && *dir) return fs::path(dir) / "corvessa-pak";
    return fs::read_symlink("/proc/self/exe").parent_path() / "corvessa-pak";
}

bool LimitFileSizeTo6000()
{
    // Both an ignored signal and a resource limit outlast execve, so they still hold in the tool.
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the tool
    const rlimit limit{6000, 6000};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool WithoutOverridingPermissions()
{
    // Only root has something to give up. Leaving the bounding set takes effect at execve, when
    // the tool would otherwise receive these capabilities again.
    return geteuid() != 0 || (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
                               prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0);
}

Outcome PakToolRunner::RunLimited(const std::vector<std::string>& args, bool (*childSetup)()) const
{
    return Spawn(ToolPath().string(), args, childSetup);
}

namespace {

// Everything the child needs is built before it exists, so that it only opens, duplicates
// and executes.
struct TChildFiles {
    std::string out, err;
};

// Leaves through _exit, so the child does not run the test program's exit handlers or flush its
// copied buffers.
[[noreturn]] void RunChild(const TChildFiles& files, bool (*childSetup)(), char* const* argv, char* const* env)
{
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(files.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) _exit(126);
    // Runs after the output files are open, so a setup that takes away rights cannot stop them
    // from being created.
    if (!childSetup()) _exit(125);
    ::execve(argv[0], argv, env);
    _exit(127);
}

}  // namespace

Outcome PakToolRunner::Spawn(const std::string& program, const std::vector<std::string>& args,
                             bool (*childSetup)()) const
{
    const TChildFiles files{(FScratch / ".stdout").string(), (FScratch / ".stderr").string()};
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A copy, because the environment needs writable pointers and this method is const; it must
    // live until the child has started.
    std::vector<std::string> extra = extraEnvironment;
    std::vector<char*> env;
    // Compares up to and including the equals sign, so PATH=x replaces PATH but not PATHS.
    auto overridden = [&](const char* entry) {
        for (const std::string& e : extra)
            if (std::string_view(entry).starts_with(e.substr(0, e.find('=') + 1))) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!overridden(*e)) env.push_back(*e);
    for (std::string& e : extra) env.push_back(e.data());
    env.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn cannot call a function in the child, hence the fork.
    if (childSetup) {
        pid = ::fork();
        if (pid == 0) RunChild(files, childSetup, argv.data(), env.data());
    } else {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, files.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    Outcome outcome;
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal has no exit status and gives -1, as does one that never
        // started.
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Read only after the wait, when the output is complete; a child that failed early may have
    // created neither file.
    std::error_code ec;
    if (fs::exists(files.out, ec)) outcome.out = testing_support::ReadHostFile(files.out);
    if (fs::exists(files.err, ec)) outcome.err = testing_support::ReadHostFile(files.err);
    return outcome;
}

}  // namespace archive_test
