#include "shell/SlideList.h"

#include <cstdint>
#include <vector>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/core/StringList.h"
#include "platform/files/FilePaths.h"
#include "platform/files/FileStream.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"

namespace {

constexpr char CarriageReturn = 13;
constexpr char LineFeed = 10;
constexpr char EndOfFile = 26;  // Ctrl-Z

// Hands out the file's lines one at a time, reading it once in large blocks.
class TLineReader {
public:
    explicit TLineReader(TStream& stream) : FStream(stream) {}

    // True when no byte is left or the next byte is a Ctrl-Z.
    bool AtEnd()
    {
        return !Fill() || FBuffer[FPos] == EndOfFile;
    }

    std::string ReadLine()
    {
        std::string line;
        while (Fill()) {
            const char c = FBuffer[FPos];
            if (c == EndOfFile) break;  // cuts the line; the file ends here
            ++FPos;
            if (c == CarriageReturn) {
                if (Fill() && FBuffer[FPos] == LineFeed) ++FPos;
                break;
            }
            line += c;
        }
        return line;
    }

private:
    // Makes sure a byte is waiting; false at the end of the file.
    bool Fill()
    {
        if (FPos < FCount) return true;
        FBuffer.resize(BlockSize);
        FCount = static_cast<size_t>(FStream.Read(FBuffer.data(), static_cast<int32_t>(BlockSize)));
        FPos = 0;
        return FCount > 0;
    }

    static constexpr size_t BlockSize = 64 * 1024;
    TStream& FStream;
    std::vector<char> FBuffer;
    size_t FPos = 0;
    size_t FCount = 0;
};

std::string LastPathComponent(const std::string& line)
{
    const size_t cut = line.find_last_of("\\:");
    return cut == std::string::npos ? line : line.substr(cut + 1);
}

void ReadSlideList(TTimer& timer, TStrings& slides, const std::string& folder)
{
    TFileStream file(folder + SlideListName, fmOpenRead | fmShareDenyWrite);
    TLineReader reader(file);
    const int32_t seconds = StrToInt(Trim(reader.ReadLine()));
    // 32-bit arithmetic, the low 32 bits read as an unsigned count of milliseconds.
    timer.SetInterval(static_cast<uint32_t>(seconds) * 1000u);
    while (!reader.AtEnd()) slides.Add(folder + LastPathComponent(reader.ReadLine()));
}

}  // namespace

void LoadSlideList(TTimer& timer, TStrings& slides, const std::string& folder)
{
    try {
        ReadSlideList(timer, slides, folder);
    } catch (const std::exception&) {
        Application->MessageBox("Errore nell' apertura del file list.dat", Application->Title(), MB_OK);
    }
}
