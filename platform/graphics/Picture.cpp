/*
 * Keeps one graphic behind a common holder and decides which concrete class to build, either from
 * a file extension or from a class name stored in a stream. Both lookups go through one
 * process-wide table of factories guarded by a mutex. Loading, assigning and reading complete a
 * new graphic first and then pass it to Hold, the one place that swaps the held pointer, hooks the
 * graphic's change event and notifies the owner. An exception while the new graphic is being made
 * therefore leaves the previous one in place.
 */
#include "platform/graphics/Picture.h"

#include <map>
#include <mutex>

#include "platform/core/ClassInfo.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/files/FilePaths.h"
#include "platform/files/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Metafile.h"

namespace {
struct TFormats {
    std::mutex Lock;
    std::map<std::string, TPicture::TGraphicFactory> ByExtension;  // lower case, no dot
};

// The built-in formats are entered by the initialiser of a function-local static, which C++ runs
// once even when threads race here, so that step takes no lock. Later access to the map must hold
// Lock.
TFormats& Formats()
{
    static TFormats formats;
    static const bool builtIn = [] {
        formats.ByExtension["bmp"] = [] { return std::make_unique<TBitmap>(); };
        formats.ByExtension["jpg"] = [] { return std::make_unique<TJPEGImage>(); };
        formats.ByExtension["jpeg"] = [] { return std::make_unique<TJPEGImage>(); };
        formats.ByExtension["ico"] = [] { return std::make_unique<TIcon>(); };
        formats.ByExtension["wmf"] = [] { return std::make_unique<TMetafile>(); };
        formats.ByExtension["emf"] = [] { return std::make_unique<TMetafile>(); };
        return true;
    }();
    (void)builtIn;
    return formats;
}

// Returns a copy of the factory, so the caller runs it after the lock is released. The key must
// already be lower case; an unlisted extension gives an empty function, which tests false.
TPicture::TGraphicFactory FactoryForExtension(const std::string& extension)
{
    auto& formats = Formats();
    std::lock_guard guard(formats.Lock);
    auto it = formats.ByExtension.find(extension);
    return it == formats.ByExtension.end() ? nullptr : it->second;
}

// A stored picture names its class; find the registered format that makes it.
std::unique_ptr<TGraphic> GraphicOfClass(const std::string& className)
{
    // Factories are copied out under the lock and run after it, because a factory is arbitrary
    // code: one that called RegisterFileFormat would otherwise lock the same non-recursive mutex
    // twice.
    std::vector<TPicture::TGraphicFactory> factories;
    {
        auto& formats = Formats();
        std::lock_guard guard(formats.Lock);
        for (const auto& [extension, factory] : formats.ByExtension) factories.push_back(factory);
    }
    // Each candidate is built just to ask its class name and is destroyed at once if it does not
    // match. The map is walked in order of extension, so "bmp" comes before "emf".
    for (const auto& factory : factories) {
        std::unique_ptr<TGraphic> graphic = factory();
        if (SameText(graphic->ClassName(), className)) return graphic;
    }
    throw EInvalidGraphic("Unknown picture class " + className);
}
}  // namespace

const TClassInfo& TPicture::StaticClassInfo()
{
    static const TClassInfo info("TPicture", &TPersistent::StaticClassInfo());
    return info;
}
const TClassInfo& TPicture::ClassInfo() const { return StaticClassInfo(); }

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const std::string& extension, TGraphicFactory factory)
{
    auto& formats = Formats();
    std::lock_guard guard(formats.Lock);
    // An existing entry is replaced, so registering "BMP" overrides the built-in bitmap factory.
    formats.ByExtension[LowerCase(extension)] = std::move(factory);
}

void TPicture::Hold(std::unique_ptr<TGraphic> graphic)
{
    // Destroys the former graphic, so pointers got earlier from Graphic() or Bitmap() dangle from
    // here on.
    FGraphic = std::move(graphic);
    // Capturing this works because the picture owns the graphic and can be neither copied nor
    // moved. OnChange is read when the graphic fires, so a handler set later is still called.
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { if (OnChange) OnChange(this); };
    if (OnChange) OnChange(this);
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    std::string extension = ExtractFileExt(fileName);
    // Drops the leading dot: ".JPG" becomes "JPG".
    if (!extension.empty()) extension.erase(0, 1);
    // Looked up in any letter case, but named as the slide list wrote it.
    TGraphicFactory factory = FactoryForExtension(LowerCase(extension));
    if (!factory) throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
    std::unique_ptr<TGraphic> graphic = factory();
    graphic->LoadFromFile(fileName);
    Hold(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& fileName) const
{
    // With no graphic held, no file is written and no error is raised.
    if (FGraphic) FGraphic->SaveToFile(fileName);
}

void TPicture::SetGraphic(const TGraphic* graphic)
{
    // The clone is finished before Hold destroys anything, so passing this picture's own graphic
    // works too.
    Hold(graphic ? graphic->Clone() : nullptr);
}

TBitmap* TPicture::Bitmap()
{
    // The cast also gives null for an empty picture, so that case gets a new bitmap as well. Hold
    // then fires OnChange, so this getter can notify.
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) Hold(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::Assign(const TPersistent* source)
{
    if (!source) return SetGraphic(nullptr);
    if (const auto* picture = dynamic_cast<const TPicture*>(source)) {
        // Assigning a picture to itself does nothing, which spares a clone and a change event.
        if (picture != this) SetGraphic(picture->Graphic());
        return;
    }
    if (const auto* graphic = dynamic_cast<const TGraphic*>(source)) return SetGraphic(graphic);
    TPersistent::Assign(source);
}

void TPicture::DefineProperties(TFiler& filer)
{
    filer.DefineBinaryProperty(
        "Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); },
        FGraphic != nullptr);
}

void TPicture::ReadData(TStream& stream)
{
    uint8_t length = 0;
    stream.ReadBuffer(&length, 1);
    // WriteData records an empty picture as a zero length with nothing after it.
    if (length == 0) return Hold(nullptr);
    std::string className(length, '\0');
    stream.ReadBuffer(className.data(), length);
    std::unique_ptr<TGraphic> graphic = GraphicOfClass(className);
    graphic->ReadData(stream);
    Hold(std::move(graphic));
}

void TPicture::WriteData(TStream& stream) const
{
    // The length has to fit one byte, so the name is cut to 255 characters. A seven-letter name is
    // stored as the byte 7, its letters, then the graphic's data.
    const std::string className = FGraphic ? FGraphic->ClassName().substr(0, 255) : std::string();
    const auto length = static_cast<uint8_t>(className.size());
    stream.WriteBuffer(&length, 1);
    stream.WriteBuffer(className.data(), length);
    if (FGraphic) FGraphic->WriteData(stream);
}
