/*
 * Gives the test programs temporary folders, host file access, case names and a class registration
 * that runs before the first test. Setting up or reading fails with an exception, while clean-up
 * takes its errors in an error_code and drops them, since a destructor must not throw.
 */
#include "tests/support/TestSupport.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/files/HostPath.h"

namespace testing_support {

namespace {

class TClassesAtStart : public ::testing::Environment {
public:
    explicit TClassesAtStart(void (*registerClasses)()) : FRegister(registerClasses) {}
    void SetUp() override { FRegister(); }

private:
    void (*FRegister)();
};

}  // namespace

bool RegisterClassesAtStart(void (*registerClasses)())
{
    // googletest owns the environment from here on.
    ::testing::AddGlobalTestEnvironment(new TClassesAtStart(registerClasses));
    return true;
}

std::filesystem::path CorpusDir()
{
    std::filesystem::path dir(CORVESSA_CORPUS_DIR);
    std::error_code ec;
    // With an error_code, a failed look-up gives false instead of throwing, so it counts as no
    // corpus.
    return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path();
}

TempDir::TempDir()
{
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("corvessa-test-" + std::to_string(rd()));
        std::error_code ec;
        // False also when the name is already taken, so an existing folder is not adopted and
        // another number is drawn.
        if (std::filesystem::create_directory(candidate, ec)) {
            FPath = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Read-only entries made by tests must not block the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(FPath, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(FPath, ec);
}

std::string TempDir::SystemPath() const { return ::SystemPath(FPath); }

std::string CaseName(size_t index, const std::string& text)
{
    std::string name = std::to_string(index) + "_";
    // The unsigned char keeps bytes above 127 within isalnum's range. The index tells apart texts
    // that flatten alike: "a b" at 0 and "a-b" at 1 give 0_a_b and 1_a_b.
    for (unsigned char c : text) name += std::isalnum(c) ? static_cast<char>(c) : '_';
    return name;
}

std::string ReadHostFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream out;
    // An empty file sets out's failbit here, but str() still returns an empty string.
    out << in.rdbuf();
    return out.str();
}

void WriteHostFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace testing_support
