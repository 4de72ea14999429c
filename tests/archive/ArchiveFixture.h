#pragma once
// What the archive tests share: drives pointed at a temporary folder, a way to put bytes at
// a system path, and a log of the component's events in the order they fire.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/ZLBArchive.h"
#include "platform/core/Exception.h"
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

using testing_support::MessageOf;

}  // namespace archive_test
