#include "tools/corvessa-pak/ShowPreparation.h"

#include <algorithm>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/files/HostPath.h"
#include "platform/files/MemoryStream.h"
#include "tools/corvessa-pak/LosslessTurn.h"
#include "tools/corvessa-pak/PictureScaler.h"
#include "tools/corvessa-pak/ScreenFit.h"
#include "tools/corvessa-pak/StillPicture.h"

namespace corvessa_pak {

namespace {

// The screen suggested to fit: the most common one.
constexpr TSize SuggestedFit{1920, 1080};

std::string SizeText(TSize size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

bool Inside(TSize size, TSize box) { return size.cx <= box.cx && size.cy <= box.cy; }

std::string Bytes(const std::filesystem::path& file)
{
    TMemoryStream stream;
    stream.LoadFromFile(SystemPath(file));
    return std::string(stream.Memory(), static_cast<size_t>(stream.Size()));
}

// "1366x768, 1920x1080 and 2560x1440": the common screens the size does not fit.
std::string Overhung(TSize size)
{
    std::vector<std::string> screens;
    for (const TSize screen : CommonScreens)
        if (!Inside(size, screen)) screens.push_back(SizeText(screen));
    std::string text;
    for (size_t i = 0; i < screens.size(); ++i)
        text += (i == 0 ? "" : i + 1 == screens.size() ? " and " : ", ") + screens[i];
    return text;
}

// The saver's picture holder is not made for use from several threads at once.
std::mutex& SaverPartsLock()
{
    static std::mutex lock;
    return lock;
}

void PrepareJpeg(const std::filesystem::path& file, const TPrepareOptions& options, TPreparedPicture& prepared)
{
    const std::string name = file.filename().string();
    std::string jpeg = Bytes(file);
    const TJpegFacts facts = ReadJpegFacts(jpeg);
    const TSize upright = UprightSize(facts.Size, facts.Orientation);
    const bool turned = facts.Orientation != TOrientation::Normal;
    if (!options.Fit) {
        if (turned) {
            prepared.WantsTurn = true;
            prepared.Warnings.push_back(name + " lies " + OrientationText(facts.Orientation) +
                                        " (its EXIF orientation); the saver shows it as stored");
        }
        if (!Inside(facts.Size, CommonScreens.front())) {
            prepared.WantsFit = true;
            prepared.Warnings.push_back(name + " is " + SizeText(facts.Size) + ", larger than screens of " +
                                        Overhung(facts.Size));
        }
        return;
    }
    if (Inside(upright, *options.Fit)) {
        if (!turned) return;
        if (auto lossless = TurnUprightLosslessly(jpeg, facts.Orientation)) {
            prepared.Bytes = std::move(*lossless);
            return;
        }
    }
    prepared.Bytes = FitJpeg(jpeg, *options.Fit, options.Quality);
}

void PrepareGif(const std::filesystem::path& file, const TPrepareOptions& options, TPreparedPicture& prepared)
{
    const std::string name = file.filename().string();
    const std::string gif = Bytes(file);
    if (gif.size() < 10) return;  // check reports a GIF that does not load
    const auto u16 = [&](size_t at) { return static_cast<uint8_t>(gif[at]) | static_cast<uint8_t>(gif[at + 1]) << 8; };
    const TSize size{u16(6), u16(8)};
    const TSize box = options.Fit ? *options.Fit : CommonScreens.front();
    if (Inside(size, box)) return;
    prepared.Warnings.push_back(name + " is a GIF of " + SizeText(size) + ", larger than " +
                                (options.Fit ? "the screen of " + SizeText(box) : "screens of " + Overhung(size)) +
                                "; GIFs are packed as they are, as an animation is not made again");
}

void PrepareStill(const std::filesystem::path& file, const TPrepareOptions& options, TPreparedPicture& prepared)
{
    const std::string name = file.filename().string();
    const std::lock_guard<std::mutex> lock(SaverPartsLock());
    const TStillPicture still(SystemPath(file));
    const TSize size = still.Size();
    if (!options.Fit) {
        if (!Inside(size, CommonScreens.front())) {
            prepared.WantsFit = true;
            prepared.Warnings.push_back(name + " is " + SizeText(size) + ", larger than screens of " + Overhung(size));
        }
        return;
    }
    if (Inside(size, *options.Fit)) return;
    try {
        prepared.Bytes = still.FittedTo(*options.Fit);
    } catch (const Exception& refusal) {
        prepared.Warnings.push_back(name + " is " + SizeText(size) + ", larger than " + SizeText(*options.Fit) +
                                    ", but " + refusal.Message() + "; packed as it is");
    }
}

}  // namespace

TPreparedPicture PreparePicture(const std::filesystem::path& file, const TPrepareOptions& options)
{
    const std::string extension = LowerCase(file.extension().string());
    TPreparedPicture prepared;
    try {
        if (extension == ".gif")
            PrepareGif(file, options, prepared);
        else if (extension == ".jpg" || extension == ".jpeg")
            PrepareJpeg(file, options, prepared);
        else
            PrepareStill(file, options, prepared);
    } catch (const Exception& failure) {
        prepared = {};
        // Packed as they are, pictures that do not load are for check to report.
        if (!options.Fit) return prepared;
        prepared.Warnings.push_back(file.filename().string() + " goes in as it is (" + failure.Message() +
                                    "); corvessa-pak check tells what the show will do");
    }
    return prepared;
}

TShowPreparer::TShowPreparer(std::vector<std::filesystem::path> files, TPrepareOptions options)
    : FFiles(std::move(files)),
      FOptions(options),
      FWindow(2 * static_cast<size_t>(std::max(1u, options.Jobs))),
      FReady(FFiles.size())
{
    const size_t workers = std::min<size_t>(std::max(1u, options.Jobs), FFiles.size());
    for (size_t i = 0; i < workers; ++i) FWorkers.emplace_back([this] { Work(); });
}

TShowPreparer::~TShowPreparer()
{
    {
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
            FChanged.wait(lock, [&] { return FStopping || FNext >= FFiles.size() || FNext < FTaken + FWindow; });
            if (FStopping || FNext >= FFiles.size()) return;
            index = FNext++;
        }
        TPreparedPicture prepared;
        try {
            prepared = PreparePicture(FFiles[index], FOptions);
        } catch (const std::exception& failure) {  // out of memory, most likely
            prepared.Warnings.push_back(FFiles[index].filename().string() + " goes in as it is (" + failure.what() + ")");
        }
        {
            const std::lock_guard<std::mutex> lock(FLock);
            FReady[index] = std::move(prepared);
        }
        FChanged.notify_all();
    }
}

TPreparedPicture TShowPreparer::Take(size_t index)
{
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return FReady[index].has_value(); });
    TPreparedPicture prepared = std::move(*FReady[index]);
    FReady[index].reset();
    FTaken = index + 1;
    lock.unlock();
    FChanged.notify_all();
    return prepared;
}

std::string FitCommand(const std::string& dir, const std::string& archive)
{
    const auto quoted = [](const std::string& word) {
        if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-./=+,:@%") ==
                                 std::string::npos)
            return word;
        std::string q = "'";
        for (const char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    return "corvessa-pak create --show " + quoted(dir) + " " + quoted(archive) + " --fit " + SizeText(SuggestedFit);
}

}  // namespace corvessa_pak
