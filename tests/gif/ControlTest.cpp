// The control around the reader: its start values, the reset, what a completed load leaves,
// its published properties and the stored "Data" property.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gif/GIFImage.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/files/FileStream.h"
#include "platform/files/HostPath.h"
#include "platform/files/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Surface.h"
#include "tests/gif/GifStreams.h"
#include "tests/gif/Pictures.h"
#include "tests/support/CapturingFiler.h"
#include "tests/support/TestSupport.h"
#include "timer/TimerEx.h"

using namespace GIFImage;
using namespace gif_test;

namespace {

const Bytes Trailer{0x3B};

// Frame 1 is 3 by 2 at the origin with index 1 transparent. Frame 2 has the same size but starts
// at (1, 1), so it reaches past the 3 by 2 screen given in the header. Many expectations below
// depend on these numbers.
Bytes TwoFrames()
{
    return Concat({Head("GIF89a", 3, 2), Control(0x01, 0, 1), Image(0, 0, 3, 2, {0, 1, 2, 1, 0, 1}),
                   Image(1, 1, 3, 2, {2, 2, 2, 2, 2, 2}), Trailer});
}

}  // namespace

TEST(Control, StartsEmptyWithItsDefaults)
{
    TGIFImage image(nullptr);
    EXPECT_EQ(image.Width(), 105);
    EXPECT_EQ(image.Height(), 105);
    EXPECT_TRUE(image.Empty());
    // A new control reports frame 0. After ClearFrames it reports 1 instead, also without frames,
    // so the number alone does not tell whether a picture is loaded; Empty does.
    EXPECT_EQ(image.CurrentFrame(), 0);
    EXPECT_EQ(image.FrameCount(), 0);
    EXPECT_EQ(image.Speed(), 100);
    EXPECT_TRUE(image.Visible());
    EXPECT_TRUE(image.DoubleBuffered());
    EXPECT_TRUE(image.Threaded());
    EXPECT_EQ(image.ThreadPriority(), tpNormal);
    EXPECT_FALSE(image.AnimationTimer().Enabled());
    EXPECT_EQ(image.AnimationTimer().Owner(), &image);
    EXPECT_EQ(image.ControlStyle() & csOpaque, 0u);
}

TEST(Control, CompletedLoadSetsSizesCompositesAndTimer)
{
    TGIFImage image(nullptr);
    std::vector<std::string> events;
    image.OnChanging = [&](TObject* sender) { events.push_back(sender == &image ? "changing" : "?"); };
    image.OnChange = [&](TObject* sender) { events.push_back(sender == &image ? "change" : "?"); };
    ASSERT_TRUE(Load(image, TwoFrames()));
    // The whole load raises one pair of events, in this order, however many frames it reads. A
    // wrong sender would put "?" in the list.
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));
    EXPECT_FALSE(image.Empty());
    EXPECT_TRUE(image.Animated());
    EXPECT_EQ(image.CurrentFrame(), 1);
    // The picture grows beyond its header's 3 by 2 to hold frame 2: 1 + 3 = 4 wide and 1 + 2 = 3
    // high.
    EXPECT_EQ(image.ImageWidth(), 4);
    EXPECT_EQ(image.ImageHeight(), 3);
    EXPECT_EQ(image.Width(), 105);  // AutoSize is off
    // Two frames make the picture animated, but the timer stays off because Animate was never set.
    // Its interval is prepared all the same, and is 1 although frame 1 has a delay of 0.
    EXPECT_FALSE(image.AnimationTimer().Enabled());
    EXPECT_EQ(image.AnimationTimer().Interval(), 1u);

    ASSERT_TRUE(image.CompositeImage());
    EXPECT_EQ(image.CompositeImage()->Width(), 4);
    EXPECT_EQ(image.CompositeImage()->Height(), 3);
    ASSERT_TRUE(image.CompositeMask());
    EXPECT_TRUE(image.CompositeMask()->Monochrome());
    // Frame 1 is composed: its opaque pixels (indices other than 1) turn the mask black;
    // the rest of the picture stays transparent. The picture has no colour table, so every
    // colour is black.
    const TSurface& composite = *image.CompositeImage()->Surface();
    const TSurface& mask = *image.CompositeMask()->Surface();
    // Frame 1's rows are 0 1 2 and 1 0 1. Row 0 therefore gives black, white, black, and white for
    // column 3, which the frame does not cover; row 1 gives white, black, white, white. Row 2 lies
    // below the frame and stays white.
    const std::vector<uint32_t> expectedMask{0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF,  //
                                             0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF,  //
                                             0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Black is expected under the transparent pixels too, so the composite alone cannot
            // tell drawn from undrawn here; the mask check beside it does.
            EXPECT_EQ(composite.PixelColor(x, y), 0x000000u);
            EXPECT_EQ(mask.PixelColor(x, y), expectedMask[static_cast<size_t>(y * 4 + x)]) << x << "," << y;
        }
}

TEST(Control, OpaquePictureGetsNoCompositeMask)
{
    TGIFImage image(nullptr);
    // The frame has no control block and so no transparent index, which is why a composite exists
    // here without a mask.
    ASSERT_TRUE(Load(image, Concat({Head("GIF89a", 1, 1), Image(0, 0, 1, 1, {0}), Trailer})));
    EXPECT_TRUE(image.CompositeImage());
    EXPECT_FALSE(image.CompositeMask());
    EXPECT_FALSE(image.Animated());
}

TEST(Control, AutoSizeTakesThePictureSize)
{
    TGIFImage image(nullptr);
    image.SetBounds(7, 8, 50, 60);
    image.SetAutoSize(true);  // while empty: nothing yet
    EXPECT_EQ(image.Width(), 50);
    ASSERT_TRUE(Load(image, TwoFrames()));
    // Only the size follows the picture. The position 7, 8 set before the load is kept.
    EXPECT_EQ(image.BoundsRect(), Bounds(7, 8, 4, 3));

    // The opposite order: turning AutoSize on with a picture already loaded has to resize at once,
    // without waiting for another load.
    TGIFImage later(nullptr);
    ASSERT_TRUE(Load(later, TwoFrames()));
    later.SetAutoSize(true);
    EXPECT_EQ(later.Width(), 4);
    EXPECT_EQ(later.Height(), 3);
}

TEST(Control, ClearFramesResetsThePerPictureState)
{
    TGIFImage image(nullptr);
    // The picture is chosen so that its state differs from the reset values: its loop count is 0
    // where the reset gives 1, it has transparency, and frame 2 is made current below.
    ASSERT_TRUE(Load(image, Concat({Head("GIF89a", 1, 1), LoopBlock(0), Control(0x01, 0, 0), Image(0, 0, 1, 1, {0}),
                                    Image(0, 0, 1, 1, {0}), Trailer})));
    ASSERT_EQ(image.LoopCount(), 0);
    image.SetCurrentFrame(2);
    // Switched on by hand, as the load leaves it off; otherwise the check after the reset would
    // prove nothing.
    image.AnimationTimer().SetEnabled(true);
    image.ClearFrames();
    EXPECT_TRUE(image.Empty());
    EXPECT_FALSE(image.AnimationTimer().Enabled());
    EXPECT_EQ(image.FrameCount(), 0);
    EXPECT_EQ(image.Frames(1), nullptr);
    EXPECT_EQ(image.CurrentFrame(), 1);
    EXPECT_EQ(image.LoopCount(), 1);
    EXPECT_EQ(image.Iteration(), 1);
    EXPECT_TRUE(image.FirstTick());
    EXPECT_EQ(image.ColorBits(), 0);
    EXPECT_FALSE(image.HasTransparency());
    EXPECT_EQ(image.DataStream().Size(), 0);
    EXPECT_EQ(image.Version(), gvGIF89a);
    EXPECT_TRUE(image.CompositeImage());  // composites outlive the reset
    // Clear goes further than ClearFrames and drops the composites as well. Code that uses
    // ClearFrames alone still has the old picture's composite at hand.
    image.Clear();
    EXPECT_FALSE(image.CompositeImage());
}

TEST(Control, CurrentFrameOutsideTheFramesIsIgnored)
{
    TGIFImage image(nullptr);
    int events = 0;
    image.OnChanging = [&](TObject*) { ++events; };
    image.OnChange = [&](TObject*) { ++events; };
    image.SetCurrentFrame(1);  // nothing loaded
    EXPECT_EQ(image.CurrentFrame(), 0);
    ASSERT_TRUE(Load(image, TwoFrames()));
    // The load has raised its own pair of events, so the count starts again from here.
    events = 0;
    // 0, -1 and 3 lie outside 1..2, and 1 is already current. None of them may raise an event, not
    // even the one in range.
    for (int value : {0, -1, 3, 1}) image.SetCurrentFrame(value);
    EXPECT_EQ(image.CurrentFrame(), 1);
    EXPECT_EQ(events, 0);
    image.SetCurrentFrame(2);
    EXPECT_EQ(image.CurrentFrame(), 2);
    // One OnChanging and one OnChange for a real change of frame.
    EXPECT_EQ(events, 2);
}

TEST(Control, LoadFromFileReadsAHostFile)
{
    testing_support::TempDir dir;
    const Bytes bytes = TwoFrames();
    // The string is built from the iterator range and not from a pointer, so zero bytes in the
    // picture do not cut it short.
    testing_support::WriteHostFile(dir.Path() / "two.gif", std::string(bytes.begin(), bytes.end()));
    TGIFImage image(nullptr);
    EXPECT_TRUE(image.LoadFromFile(SystemPath(dir.Path() / "two.gif")));
    EXPECT_EQ(image.FrameCount(), 2);
    // The control keeps the complete file, not just the decoded frames; the stored "Data" property
    // depends on these bytes.
    EXPECT_EQ(image.DataStream().Size(), static_cast<int64_t>(bytes.size()));
}

TEST(Control, DataPropertyStoresTheLengthAndTheBytesAndLoadsAfterTheLayout)
{
    TGIFImage image(nullptr);
    testing_support::TCapturingFiler empty;
    // An empty control still declares the property, so that a reader can find it, but reports that
    // it has no data to write.
    image.DefineProperties(empty);
    EXPECT_EQ(empty.Name, "Data");
    EXPECT_FALSE(empty.HasData);

    const Bytes bytes = TwoFrames();
    ASSERT_TRUE(Load(image, bytes));
    testing_support::TCapturingFiler filer;
    image.DefineProperties(filer);
    ASSERT_TRUE(filer.HasData);
    TMemoryStream stored;
    filer.Write(stored);
    ASSERT_EQ(stored.Size(), static_cast<int64_t>(4 + bytes.size()));
    const auto* raw = reinterpret_cast<const uint8_t*>(stored.Memory());
    // The length is 32 bits with the lowest byte first: a length of 300 would be stored as 0x2C
    // 0x01 0x00 0x00. The picture's bytes follow directly, without padding or a terminator.
    EXPECT_EQ(raw[0] | raw[1] << 8 | raw[2] << 16 | raw[3] << 24, static_cast<int>(bytes.size()));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), raw + 4));

    TGIFImage copy(nullptr);
    testing_support::TCapturingFiler reader;
    copy.DefineProperties(reader);
    // Writing left the position at the end of the stream, so it has to go back before the same
    // bytes can be read.
    stored.SetPosition(0);
    reader.Read(stored);
    EXPECT_TRUE(copy.Empty());  // read only after the whole layout
    // Reading the property only takes the data in; Loaded turns it into frames. Code that reads a
    // control without calling Loaded ends up with an empty one.
    copy.Loaded();
    EXPECT_EQ(copy.FrameCount(), 2);
    EXPECT_EQ(Indices(*copy.Frames(1)), Indices(*image.Frames(1)));
}

TEST(Control, DataPropertyWithoutALengthReadsNothing)
{
    // The two lengths are 0 and, read as a signed 32-bit number, -1. Each is followed by a stray
    // 'G' that must not be taken for picture data.
    for (const Bytes& payload : {Bytes{0, 0, 0, 0, 'G'}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'G'}}) {
        TGIFImage image(nullptr);
        testing_support::TCapturingFiler filer;
        image.DefineProperties(filer);
        TMemoryStream stream;
        stream.WriteBuffer(payload.data(), static_cast<int32_t>(payload.size()));
        stream.SetPosition(0);
        filer.Read(stream);
        // The four length bytes are consumed and the 'G' is left unread.
        EXPECT_EQ(stream.Position(), 4);
        // Loaded has to cope with nothing having been kept by the read, and must leave the control
        // empty.
        image.Loaded();
        EXPECT_TRUE(image.Empty());
    }
}

struct TPropertyCase {
    const char* Name;
    // Whether a freshly made control, with the property untouched, would write it to a layout.
    bool StoredByDefault;
};

class PublishedProperty : public testing::TestWithParam<TPropertyCase> {};

TEST_P(PublishedProperty, IsStoredAsItsDefaultSays)
{
    // The lookup goes by registered name, so it succeeds only because the classes were registered
    // before the tests ran.
    const TClassInfo* info = TClassInfo::Find("TGIFImage");
    ASSERT_NE(info, nullptr);
    const TPropInfo* prop = info->FindProperty(GetParam().Name);
    ASSERT_NE(prop, nullptr);
    TGIFImage image(nullptr);
    EXPECT_EQ(prop->Stored(image), GetParam().StoredByDefault);
}

// True marks a property that is written even when untouched; false marks one left out while it
// holds its default. The next test changes five of the latter and expects them to be written.
INSTANTIATE_TEST_SUITE_P(
    Properties, PublishedProperty,
    testing::Values(TPropertyCase{"Animate", true}, TPropertyCase{"AutoSize", true}, TPropertyCase{"Center", true},
                    TPropertyCase{"CurrentFrame", false}, TPropertyCase{"DoubleBuffered", false},
                    TPropertyCase{"FirstImageOnly", true}, TPropertyCase{"Loop", true},
                    TPropertyCase{"Opaque", true}, TPropertyCase{"Speed", false}, TPropertyCase{"Stretch", true},
                    TPropertyCase{"StretchRatio", true}, TPropertyCase{"Tile", true},
                    TPropertyCase{"Threaded", false}, TPropertyCase{"ThreadPriority", false},
                    TPropertyCase{"Visible", false}, TPropertyCase{"Version", false}, TPropertyCase{"Color", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Control, PropertiesDifferingFromTheirDefaultsAreStored)
{
    const TClassInfo& info = TGIFImage::StaticClassInfo();
    TGIFImage image(nullptr);
    image.SetDoubleBuffered(false);
    image.SetSpeed(0);  // stored as 1
    image.SetThreaded(false);
    image.SetThreadPriority(tpLowest);
    image.SetVisible(false);
    for (const char* name : {"DoubleBuffered", "Speed", "Threaded", "ThreadPriority", "Visible"})
        EXPECT_TRUE(info.FindProperty(name)->Stored(image)) << name;
    EXPECT_EQ(image.Speed(), 1);
    // The threading properties are passed on to the animation timer, so the control and its timer
    // have to agree after each setter.
    EXPECT_FALSE(image.AnimationTimer().Threaded());
    EXPECT_EQ(image.AnimationTimer().ThreadPriority(), tpLowest);
    EXPECT_TRUE(image.TControl::Visible());  // the platform's own flag never changes
    // Created without an owner, so the test has to free the component itself; the unique_ptr does
    // that.
    const std::unique_ptr<TComponent> made(TClassInfo::Find("TGIFImage")->Create(nullptr));
    EXPECT_NE(dynamic_cast<TGIFImage*>(made.get()), nullptr);
}

TEST(Control, AssignCopiesALoadedPictureAndClearsForNothingOrAnEmptyControl)
{
    TGIFImage source(nullptr);
    ASSERT_TRUE(Load(source, TwoFrames()));
    // Moves the source off frame 1, so that a copy showing frame 1 proves the current frame is not
    // copied along.
    source.SetCurrentFrame(2);

    TGIFImage copy(nullptr);
    copy.Assign(&source);
    ASSERT_FALSE(copy.Empty());
    EXPECT_EQ(copy.FrameCount(), 2);
    EXPECT_EQ(copy.CurrentFrame(), 1) << "a copy shows frame 1";
    EXPECT_EQ(Indices(*copy.Frames(2)), Indices(*source.Frames(2)));
    EXPECT_EQ(copy.DataStream().Size(), source.DataStream().Size());
    EXPECT_EQ(source.FrameCount(), 2) << "the source keeps its picture";

    TGIFImage empty(nullptr);
    copy.Assign(&empty);
    EXPECT_TRUE(copy.Empty());
    // The copy was emptied by the previous Assign. It is loaded again so that assigning null has
    // something to clear.
    ASSERT_TRUE(Load(copy, TwoFrames()));
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    EXPECT_FALSE(copy.CompositeImage());
}

TEST(Control, AssignFromAnythingElseIsRefusedAndChangesNothing)
{
    TGIFImage image(nullptr);
    ASSERT_TRUE(Load(image, TwoFrames()));
    TBitmap bitmap;
    // A bitmap with real content, so the refusal is due to its type and not to its being empty.
    bitmap.SetSize(2, 2);
    EXPECT_THROW(image.Assign(&bitmap), EAssignError);
    // The type has to be checked before anything is cleared; a reset ahead of the exception would
    // lose the loaded frames.
    EXPECT_EQ(image.FrameCount(), 2);
}

TEST(Control, ABitmapTakesFrameOnesOwnImage)
{
    TGIFImage image(nullptr);
    TBitmap bitmap;
    // Gives the bitmap a size first, so that finding it empty afterwards shows the assignment
    // cleared it.
    bitmap.SetSize(3, 3);
    bitmap.Assign(&image);
    EXPECT_TRUE(bitmap.Empty()) << "from an empty control";

    // The screen is 5 by 4 and the frame 3 by 2 at (1, 1). The bitmap ends up 3 by 2: it takes the
    // frame's own image, without its offset or the screen around it.
    ASSERT_TRUE(Load(image, Concat({Head("GIF89a", 5, 4), Image(1, 1, 3, 2, {0, 1, 2, 1, 0, 1}), Trailer})));
    bitmap.Assign(&image);
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.Height(), 2);
    // Two calls return the same pointer, so the bitmap is kept by the control between calls.
    // ClearFrames drops it together with the frames, as the last check shows.
    ASSERT_EQ(image.FirstFrameBitmap(), image.FirstFrameBitmap()) << "made once";
    EXPECT_EQ(image.FirstFrameBitmap()->Width(), 3);
    image.ClearFrames();
    EXPECT_EQ(image.FirstFrameBitmap(), nullptr);
}
