/*
 * Gets the pictures of a show ready on several threads and hands them out in the order of the
 * jobs. Each worker claims the next index under the lock, prepares that picture with the lock
 * released and stores the result in its slot; Take waits for a slot, empties it and moves the
 * window on, which lets workers start more. PreparePicture chooses the treatment by the conversion
 * flag and then the file's extension. A result with neither new bytes nor a failure means that the
 * file is packed as it is.
 */
#include "tools/corvessa-pak/ShowPreparation.h"

#include <algorithm>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/files/HostPath.h"
#include "platform/files/MemoryStream.h"
#include "tools/corvessa-pak/LosslessTurn.h"
#include "tools/corvessa-pak/PictureScaler.h"
#include "tools/corvessa-pak/ScreenFit.h"
#include "tools/corvessa-pak/ShellWords.h"
#include "tools/corvessa-pak/StillPicture.h"

namespace corvessa_pak {

namespace {

// The screen suggested to fit: the most common one.
constexpr TSize SuggestedFit{1920, 1080};

std::string SizeText(TSize size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

// The bounds are inclusive: a picture exactly as large as the box needs no fitting.
bool Inside(TSize size, TSize box) { return size.cx <= box.cx && size.cy <= box.cy; }

std::string Bytes(const std::filesystem::path& file)
{
    TMemoryStream stream;
    stream.LoadFromFile(SystemPath(file));
    return std::string(stream.Memory(), static_cast<size_t>(stream.Size()));
}

// "1366x768, 1920x1080 and 2560x1440": the common screens that cut a picture of the size.
std::string Cutting(TSize size)
{
    std::vector<std::string> screens;
    for (const TSize screen : CommonScreens)
        if (!Inside(size, WholeOn(screen))) screens.push_back(SizeText(screen));
    std::string text;
    for (size_t i = 0; i < screens.size(); ++i)
        text += (i == 0 ? "" : i + 1 == screens.size() ? " and " : ", ") + screens[i];
    return text;
}

// Without a screen to fit, a picture larger than the smallest common screen shows whole.
void WarnWhenCut(const std::string& name, TSize size, TPreparedPicture& prepared)
{
    // The first of CommonScreens is taken for the smallest, so that order has to be kept when
    // screens are added.
    if (Inside(size, WholeOn(CommonScreens.front()))) return;
    prepared.WantsFit = true;
    prepared.Warnings.push_back(name + " is " + SizeText(size) + ", more than screens of " + Cutting(size) +
                                " show whole");
}

void PrepareJpeg(const TPictureJob& job, const TPrepareOptions& options, TPreparedPicture& prepared)
{
    const std::string& name = job.Shown;
    std::string jpeg = Bytes(job.File);
    const TJpegFacts facts = ReadJpegFacts(jpeg);
    const TSize upright = UprightSize(facts.Size, facts.Orientation);
    const bool turned = facts.Orientation != TOrientation::Normal;
    if (!options.Fit) {
        if (turned) {
            prepared.WantsTurn = true;
            prepared.Warnings.push_back(name + " lies " + OrientationText(facts.Orientation) +
                                        " (its EXIF orientation); the saver shows it as stored");
        }
        // The size tested is the stored one, not the upright one, because without a screen to fit
        // the picture is packed and shown as stored.
        WarnWhenCut(name, facts.Size, prepared);
        return;
    }
    const TSize box = WholeOn(*options.Fit);
    // An upright picture that fits is left untouched. One that fits but is turned is first tried
    // without loss; when that gives nothing, it is written again below, like a picture that is too
    // large.
    if (Inside(upright, box)) {
        if (!turned) return;
        if (auto lossless = TurnUprightLosslessly(jpeg, facts.Orientation)) {
            prepared.Bytes = std::move(*lossless);
            return;
        }
    }
    prepared.Bytes = FitJpeg(jpeg, box, options.Quality);
}

void PrepareGif(const TPictureJob& job, const TPrepareOptions& options, TPreparedPicture& prepared)
{
    const std::string& name = job.Shown;
    const std::string gif = Bytes(job.File);
    if (gif.size() < 10) return;  // check reports a GIF that does not load
    // A GIF keeps its width at byte 6 and its height at byte 8, low byte first: 0x80 0x07 gives
    // 128 + 7 * 256 = 1920. The casts keep bytes from 0x80 up from turning negative where char is
    // signed.
    const auto u16 = [&](size_t at) { return static_cast<uint8_t>(gif[at]) | static_cast<uint8_t>(gif[at + 1]) << 8; };
    const TSize size{u16(6), u16(8)};
    // WantsFit stays false here, since fitting would not make a GIF smaller either.
    if (!options.Fit) {
        if (Inside(size, WholeOn(CommonScreens.front()))) return;
        prepared.Warnings.push_back(name + " is a GIF of " + SizeText(size) + ", more than screens of " + Cutting(size) +
                                    " show whole; GIFs are packed as they are, as an animation is not made again");
        return;
    }
    const TSize box = WholeOn(*options.Fit);
    if (Inside(size, box)) return;
    prepared.Warnings.push_back(name + " is a GIF of " + SizeText(size) + ", more than the " + SizeText(box) +
                                " that a screen of " + SizeText(*options.Fit) +
                                " shows whole; GIFs are packed as they are, as an animation is not made again");
}

void PrepareStill(const TPictureJob& job, const TPrepareOptions& options, TPreparedPicture& prepared)
{
    const std::string& name = job.Shown;
    // Held until the function ends. The picture is declared after the lock and so is destroyed
    // before the lock is released.
    const std::lock_guard<std::mutex> lock(SaverPartsLock());
    const TStillPicture still(SystemPath(job.File));
    const TSize size = still.Size();
    if (!options.Fit) return WarnWhenCut(name, size, prepared);
    const TSize box = WholeOn(*options.Fit);
    if (Inside(size, box)) return;
    // Just a refusal to shrink is caught here and turned into a warning; a picture that does not
    // load has thrown above, and PreparePicture deals with that.
    try {
        prepared.Bytes = still.FittedTo(box);
    } catch (const Exception& refusal) {
        prepared.Warnings.push_back(name + " is " + SizeText(size) + ", more than the " + SizeText(box) +
                                    " that a screen of " + SizeText(*options.Fit) + " shows whole, but " +
                                    refusal.Message() + "; packed as it is");
    }
}

void PrepareConverted(const TPictureJob& job, const TPrepareOptions& options, TPreparedPicture& prepared)
{
    // A failure is recorded instead of thrown on, because PreparePicture answers an exception by
    // letting the file go in as it is, which is no way out for a kind the saver does not show.
    try {
        prepared.Bytes = ConvertToJpeg(Bytes(job.File), options.Fit ? std::optional(WholeOn(*options.Fit)) : std::nullopt,
                                       options.Quality);
    } catch (const Exception& failure) {
        prepared.Failure = failure.Message();
        return;
    }
    // The bytes are present by now, as a failed conversion has returned. The size is that of the
    // JPEG just made.
    if (!options.Fit) WarnWhenCut(job.Shown, ReadJpegFacts(*prepared.Bytes).Size, prepared);
}

}  // namespace

std::mutex& SaverPartsLock()
{
    // One mutex for the whole process, created on the first call; the language makes that
    // initialization thread-safe.
    static std::mutex lock;
    return lock;
}

TPreparedPicture PreparePicture(const TPictureJob& job, const TPrepareOptions& options)
{
    // Lowered so that "A.JPG" and "a.jpg" are treated alike.
    const std::string extension = LowerCase(job.File.extension().string());
    TPreparedPicture prepared;
    try {
        if (job.Convert)
            PrepareConverted(job, options, prepared);
        else if (extension == ".gif")
            PrepareGif(job, options, prepared);
        else if (extension == ".jpg" || extension == ".jpeg")
            PrepareJpeg(job, options, prepared);
        else
            PrepareStill(job, options, prepared);
    } catch (const Exception& failure) {
        // Drops warnings and flags noted before the failure, so that none go out for work that was
        // not finished.
        prepared = {};
        // Packed as they are, pictures that do not load are left to the saver's own loaders,
        // which decide whether they go in.
        if (!options.Fit) return prepared;
        prepared.Warnings.push_back(job.Shown + " goes in as it is (" + failure.Message() + ")");
    }
    return prepared;
}

// The window is twice the number of jobs, with 0 jobs counted as 1: with 4, pictures 0 to 7 may be
// started before the first is taken. FReady is sized from FJobs, as the parameter has been moved
// from by then.
TShowPreparer::TShowPreparer(std::vector<TPictureJob> jobs, TPrepareOptions options)
    : FJobs(std::move(jobs)),
      FOptions(options),
      FWindow(2 * static_cast<size_t>(std::max(1u, options.Jobs))),
      FReady(FJobs.size())
{
    // No more threads than pictures: 3 pictures and 8 jobs start 3, and an empty list starts none.
    const size_t workers = std::min<size_t>(std::max(1u, options.Jobs), FJobs.size());
    for (size_t i = 0; i < workers; ++i) FWorkers.emplace_back([this] { Work(); });
}

TShowPreparer::~TShowPreparer()
{
    {
        // Changing the flag under the lock keeps a worker from missing it between testing the
        // condition and going to sleep.
        const std::lock_guard<std::mutex> lock(FLock);
        FStopping = true;
    }
    FChanged.notify_all();
    for (std::thread& worker : FWorkers) worker.join();
}

void TShowPreparer::Work()
{
    for (;;) {
        size_t index;
        {
            std::unique_lock<std::mutex> lock(FLock);
            // With 3 pictures taken and a window of 8, indices up to 10 may start. Stopping or
            // running out of jobs also ends the wait, so that the worker can return.
            FChanged.wait(lock, [&] { return FStopping || FNext >= FJobs.size() || FNext < FTaken + FWindow; });
            if (FStopping || FNext >= FJobs.size()) return;
            index = FNext++;
        }
        TPreparedPicture prepared;
        // An exception leaving a thread's function ends the whole program, so every standard one
        // becomes a result; the slot is then filled and Take does not wait forever.
        try {
            prepared = PreparePicture(FJobs[index], FOptions);
        } catch (const std::exception& failure) {  // out of memory, most likely
            if (FJobs[index].Convert)
                prepared.Failure = failure.what();
            else
                prepared.Warnings.push_back(FJobs[index].Shown + " goes in as it is (" + failure.what() + ")");
        }
        {
            const std::lock_guard<std::mutex> lock(FLock);
            FReady[index] = std::move(prepared);
        }
        // Take and the workers wait on the same condition variable for different things, so waking
        // just one could wake the wrong one.
        FChanged.notify_all();
    }
}

TPreparedPicture TShowPreparer::Take(size_t index)
{
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return FReady[index].has_value(); });
    TPreparedPicture prepared = std::move(*FReady[index]);
    // Frees the slot's memory. Nothing fills it again, so taking the same index twice would wait
    // forever.
    FReady[index].reset();
    // Moves the window by the index itself, which is why indices have to be taken in order.
    FTaken = index + 1;
    lock.unlock();
    FChanged.notify_all();
    return prepared;
}

std::string FitCommand(const std::vector<std::string>& arguments)
{
    std::string command = "corvessa-pak";
    // Quoted one by one, so that a folder with a space in its name is still one argument when the
    // line is pasted into a shell.
    for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
    return command + " --fit " + SizeText(SuggestedFit);
}

}  // namespace corvessa_pak
