#pragma once
// What the archive tests share: drives pointed at a temporary folder, a way to put bytes at
// a system path, and a log of the component's events in the order they fire.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/ZLBArchive.h"
#include "platform/Exception.h"
#include "tests/support/TestSupport.h"

namespace archive_test {

// Records every event as one line: "progress <msg> <percentage>", "opened",
// "extracted <filename>", "replace <filename>".
class EventLog {
public:
    void Attach(ZLIBArchive::TZLBArchive& archive);
    std::vector<std::string> lines;
};

class ArchiveTest : public testing::Test {
protected:
    // The host file behind "c:\<relative>" (relative uses "/").
    std::filesystem::path C(const std::string& relative) const;
    // Writes bytes to "c:\<name>" and returns that system path.
    std::string Put(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

    testing_support::ScopedDrives drives;
};

// The message of the Exception that call raises, or "no error".
template <class F>
std::string ErrorOf(F&& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no error";
}

}  // namespace archive_test
