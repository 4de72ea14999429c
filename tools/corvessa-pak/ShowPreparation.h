#pragma once
// Getting a show's pictures ready before they are packed. With a box to fit, still pictures
// larger than it are made smaller and JPEGs stand upright by their EXIF orientation; without
// one, pictures are packed as they are and every picture larger than a common screen or
// lying on its side gets a warning. Pictures are worked on in parallel, each on its own, and
// handed out in show order, so the archive is the same whatever the number of threads.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Types.h"

namespace corvessa_pak {

struct TPrepareOptions {
    std::optional<TSize> Fit;  // create --show --fit
    int Quality = 90;          // of JPEGs written again
    unsigned Jobs = 1;         // pictures worked on at once
};

struct TPreparedPicture {
    std::optional<std::string> Bytes;  // the new file; none when the file goes in as it is
    std::vector<std::string> Warnings;
    // Without a box to fit: --fit would make it smaller, or stand it upright.
    bool WantsFit = false;
    bool WantsTurn = false;
};

TPreparedPicture PreparePicture(const std::filesystem::path& file, const TPrepareOptions& options);

class TShowPreparer {
public:
    // Starts the work at once.
    TShowPreparer(std::vector<std::filesystem::path> files, TPrepareOptions options);
    ~TShowPreparer();  // waits for the pictures in hand and drops the rest
    TShowPreparer(const TShowPreparer&) = delete;
    TShowPreparer& operator=(const TShowPreparer&) = delete;

    // Picture index, once ready. Indices must be taken in order, each once.
    TPreparedPicture Take(size_t index);

private:
    void Work();

    const std::vector<std::filesystem::path> FFiles;
    const TPrepareOptions FOptions;
    // Pictures are started at most this far ahead of the one taken, which bounds the memory
    // held by pictures made and waiting to be packed.
    const size_t FWindow;
    std::mutex FLock;
    std::condition_variable FChanged;
    size_t FNext = 0;   // the next picture to start
    size_t FTaken = 0;  // pictures handed out
    bool FStopping = false;
    std::vector<std::optional<TPreparedPicture>> FReady;
    std::vector<std::thread> FWorkers;
};

// "corvessa-pak create --show DIR ARCHIVE --fit 1920x1080", quoted for a shell where needed.
std::string FitCommand(const std::string& dir, const std::string& archive);

}  // namespace corvessa_pak
