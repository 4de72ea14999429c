#pragma once
// Getting a show's pictures ready before they are packed. With a screen to fit, still
// pictures larger than what it shows whole are made smaller and JPEGs stand upright by
// their EXIF orientation; without one, pictures are packed as they are and every picture
// that a common screen cuts or that lies on its side gets a warning. Pictures of kinds the
// saver does not show are made into JPEGs either way. Pictures are worked on in parallel,
// each on its own, and handed out in show order, so the archive is the same whatever the
// number of threads.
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
    std::optional<TSize> Fit;  // create --show --fit: the screen
    int Quality = 90;          // of JPEGs written again
    unsigned Jobs = 1;         // pictures worked on at once
};

struct TPictureJob {
    std::filesystem::path File;  // host path
    std::string Shown;           // for messages
    bool Convert = false;        // made into a JPEG (see ForeignPictures.h)
};

struct TPreparedPicture {
    std::optional<std::string> Bytes;  // the new file; none when the file goes in as it is
    std::string Failure;               // why a picture to convert cannot go in; "" when it can
    std::vector<std::string> Warnings;
    // Without a box to fit: --fit would make it smaller, or stand it upright.
    bool WantsFit = false;
    bool WantsTurn = false;
};

TPreparedPicture PreparePicture(const TPictureJob& job, const TPrepareOptions& options);

// The saver's picture holder is not made for use from several threads at once: whoever
// loads pictures with it while a preparer works holds this.
std::mutex& SaverPartsLock();

class TShowPreparer {
public:
    // Starts the work at once.
    TShowPreparer(std::vector<TPictureJob> jobs, TPrepareOptions options);
    ~TShowPreparer();  // waits for the pictures in hand and drops the rest
    TShowPreparer(const TShowPreparer&) = delete;
    TShowPreparer& operator=(const TShowPreparer&) = delete;

    // Picture index, once ready. Indices must be taken in order, each once.
    TPreparedPicture Take(size_t index);

private:
    void Work();

    const std::vector<TPictureJob> FJobs;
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

// The command line given (without the program's name) with "--fit 1920x1080" added, as
// "corvessa-pak create --show DIR ARCHIVE ... --fit 1920x1080", quoted for a shell.
std::string FitCommand(const std::vector<std::string>& arguments);

}  // namespace corvessa_pak
