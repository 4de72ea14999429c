// TPicture: choosing the graphic class by extension and storing pictures in layouts.
#include <gtest/gtest.h>

#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "tests/support/CapturingFiler.h"
#include "tests/support/TestSupport.h"

namespace {
// Checks TPicture with bitmaps and with a graphic class defined here, TStubGraphic, which is
// registered under its own extension. BmpBytes makes valid file contents by saving a TBitmap to a
// memory stream, and the tests either write those bytes to a temporary file or compare them with
// what a picture stores. Storing goes through a capturing filer: DefineProperties hands it the
// property, then its Write and Read run the transfer. The other tests cover refused extensions,
// failed loads and assignment.
std::string BmpBytes(int width, int height)
{
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    return std::string(stream.Memory(), static_cast<size_t>(stream.Size()));
}

// Passes only if the load throws EInvalidGraphic with exactly this message. An exception of an
// unrelated type escapes the helper and fails the calling test.
void ExpectUnknownExtension(const std::string& fileName, const std::string& message)
{
    TPicture picture;
    try {
        picture.LoadFromFile(fileName);
        // Reached only when the load returns normally. The failure is not fatal, so the caller's
        // later names are still tried.
        ADD_FAILURE() << fileName << " loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

TEST(Picture, UnknownExtensionsAreRefusedBeforeTheFileIsOpened)
{
    // None of these files exists: the extension decides first, and the message names it
    // in the letter case of the path.
    ExpectUnknownExtension("c:\\nowhere\\slide.XYZ", "Unknown picture file extension (.XYZ)");
    ExpectUnknownExtension("c:\\nowhere\\x.PNG", "Unknown picture file extension (.PNG)");
    // Only the part after the last dot counts, so .tar plays no role.
    ExpectUnknownExtension("c:\\nowhere\\slide.tar.Gz", "Unknown picture file extension (.Gz)");
    ExpectUnknownExtension("c:\\nowhere\\slide.png", "Unknown picture file extension (.png)");
    // A name without a dot has an empty extension, and the message shows just the dot.
    ExpectUnknownExtension("c:\\nowhere\\slide", "Unknown picture file extension (.)");
}

TEST(Picture, LoadsABitmapByItsExtensionInAnyLetterCase)
{
    testing_support::TempDir dir;
    testing_support::WriteHostFile(dir.Path() / "Slide.BMP", BmpBytes(5, 4));
    TPicture picture;
    int changes = 0;
    // Attached before the load, so every notification is counted; creating the bitmap and filling
    // it must add up to a single change.
    picture.OnChange = [&](TObject*) { ++changes; };
    picture.LoadFromFile(dir.SystemPath() + "\\Slide.BMP");
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 5);
    EXPECT_EQ(picture.Height(), 4);
    EXPECT_EQ(changes, 1);
}

TEST(Picture, AFailedLoadKeepsThePictureHeld)
{
    testing_support::TempDir dir;
    testing_support::WriteHostFile(dir.Path() / "good.bmp", BmpBytes(2, 3));
    // Begins with the BMP signature letters, so the refusal cannot come from those two bytes
    // alone.
    testing_support::WriteHostFile(dir.Path() / "bad.bmp", "BM not really");
    TPicture picture;
    picture.LoadFromFile(dir.SystemPath() + "\\good.bmp");
    EXPECT_THROW(picture.LoadFromFile(dir.SystemPath() + "\\bad.bmp"), EInvalidGraphic);
    // Here the extension is known but the file is absent, so the error is about opening, not about
    // the contents.
    EXPECT_THROW(picture.LoadFromFile(dir.SystemPath() + "\\missing.bmp"), EFOpenError);
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.Height(), 3);
}

// A picture format of the test's own, to see registration at work.
class TStubGraphic : public TGraphic {
public:
    // Width and height share FSize, so the stub is square and setting either one changes both.
    int Width() const override { return FSize; }
    int Height() const override { return FSize; }
    void SetWidth(int w) override { FSize = w; }
    void SetHeight(int h) override { FSize = h; }
    bool Empty() const override { return FSize == 0; }
    void Draw(TCanvas&, const TRect&) const override {}
    void LoadFromStream(TStream& stream) override
    {
        // The whole format is one byte holding the size; sizes 0 to 127 survive a save and load.
        char size = 0;
        stream.ReadBuffer(&size, 1);
        FSize = size;
    }
    void SaveToStream(TStream& stream) const override
    {
        const char size = static_cast<char>(FSize);
        stream.WriteBuffer(&size, 1);
    }
    std::unique_ptr<TGraphic> Clone() const override
    {
        auto copy = std::make_unique<TStubGraphic>();
        copy->FSize = FSize;
        return copy;
    }
    const TClassInfo& ClassInfo() const override
    {
        // Built on the first call and kept for the rest of the run, so the returned reference
        // stays valid.
        static const TClassInfo info("TStubGraphic", &TGraphic::StaticClassInfo());
        return info;
    }

private:
    int FSize = 0;
};

TEST(Picture, RegisteredFormatsLoadThroughTheirOwnClass)
{
    // Registration is made on the class, not on one picture, and nothing here undoes it. The
    // upper-case name must match the file's lower-case .stub.
    TPicture::RegisterFileFormat("STUB", [] { return std::make_unique<TStubGraphic>(); });
    testing_support::TempDir dir;
    testing_support::WriteHostFile(dir.Path() / "a.stub", std::string(1, '\x07'));
    TPicture picture;
    picture.LoadFromFile(dir.SystemPath() + "\\a.stub");
    ASSERT_NE(dynamic_cast<TStubGraphic*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 7);

    // Bitmap() swaps any other graphic for an empty bitmap.
    TBitmap* bitmap = picture.Bitmap();
    // The returned pointer is the picture's own graphic, so changes made through it change the
    // picture.
    EXPECT_EQ(picture.Graphic(), bitmap);
    EXPECT_TRUE(bitmap->Empty());
}


TEST(Picture, StoredDataNamesTheClassAndCarriesTheBitmap)
{
    TPicture picture;
    testing_support::TCapturingFiler filer;
    picture.DefineProperties(filer);
    EXPECT_EQ(filer.Name, "Data");
    EXPECT_FALSE(filer.HasData) << "nothing to store without a picture";

    // Bitmap() also gives an empty picture a bitmap to work on.
    picture.Bitmap()->SetSize(4, 2);
    // HasData was captured by the earlier call, so the properties must be defined again after the
    // picture changes.
    picture.DefineProperties(filer);
    EXPECT_TRUE(filer.HasData);
    TMemoryStream stored;
    filer.Write(stored);
    const std::string bytes(stored.Memory(), static_cast<size_t>(stored.Size()));
    // Guards the substr calls below: 1 length byte, 7 name letters and 4 size bytes make a 12-byte
    // prefix before the bitmap.
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x07TBitmap"));
    const std::string bmp = BmpBytes(4, 2);
    const auto length = static_cast<uint32_t>(bmp.size());
    // The size is stored low byte first; a length of 0x0146 would give 46 01 00 00. The two high
    // bytes are written as 0, which holds for sizes below 65536.
    EXPECT_EQ(bytes.substr(8, 4), std::string({static_cast<char>(length), static_cast<char>(length >> 8), 0, 0}));
    EXPECT_EQ(bytes.substr(12), bmp);

    TPicture copy;
    testing_support::TCapturingFiler reader;
    copy.DefineProperties(reader);
    stored.SetPosition(0);
    reader.Read(stored);
    ASSERT_NE(dynamic_cast<TBitmap*>(copy.Graphic()), nullptr);
    EXPECT_EQ(copy.Width(), 4);
    EXPECT_EQ(copy.Height(), 2);
}

TEST(Picture, AssignCopiesTheGraphic)
{
    TPicture original;
    original.Bitmap()->SetSize(3, 3);
    TPicture copy;
    copy.Assign(&original);
    ASSERT_NE(copy.Graphic(), nullptr);
    // Different pointers show a copy was made, so the two pictures do not share one graphic.
    EXPECT_NE(copy.Graphic(), original.Graphic());
    EXPECT_EQ(copy.Width(), 3);
    // Assigning null empties the picture, and its size then reads 0.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Graphic(), nullptr);
    EXPECT_EQ(copy.Width(), 0);
}

}  // namespace
