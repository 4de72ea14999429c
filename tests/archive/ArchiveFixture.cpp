/*
 * Gives the archive tests a c: drive under a temporary root and a log of events. Attach hooks
 * three events to handlers that keep a pointer to the log, so the log has to outlive their use;
 * replace events are not hooked, and tests add those lines themselves.
 */
#include "tests/archive/ArchiveFixture.h"

namespace archive_test {

void EventLog::Attach(ZLIBArchive::TZLBArchive& archive)
{
    archive.OnProgress = [this](const std::string& msg, int percentage) {
        lines.push_back("progress " + msg + " " + std::to_string(percentage));
    };
    archive.OnArchiveOpened = [this](TObject*) { lines.push_back("opened"); };
    archive.OnFileExtracted = [this](const std::string& name) { lines.push_back("extracted " + name); };
}

std::filesystem::path ArchiveTest::C(const std::string& relative) const { return drives.Root() / "c" / relative; }

std::string ArchiveTest::Put(const std::string& name, const std::string& bytes) const
{
    testing_support::WriteHostFile(C(name), bytes);
    return "c:\\" + name;
}

std::string ArchiveTest::Read(const std::string& relative) const { return testing_support::ReadHostFile(C(relative)); }

bool ArchiveTest::Exists(const std::string& relative) const { return std::filesystem::exists(C(relative)); }

}  // namespace archive_test
