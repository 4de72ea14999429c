/*
 * Checks ReadLayout, which applies a layout text to a root component that already exists. The
 * successful reads mostly share one large layout and look in turn at property values, ownership
 * and parents, event handlers, binary data and the timing of Loaded. A table of faulty blocks then
 * checks the message for each fault, and the last tests check what a failed read leaves behind.
 * The log and the probe that Loaded writes to are global, so the fixture resets them around each
 * of its tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "platform/core/Exception.h"
#include "platform/layout/LayoutReader.h"
#include "tests/platform/layout/LayoutTestClasses.h"

namespace {

// Every kind of value, parts nested two deep, a non-visual part, events on root and parts.
const char* const KitchenSink = R"(object MainForm: TLtForm
  Caption = 'It''s'#9'shown'
  Color = $80000005
  KeepOnTop = True
  Visible = False
  Position = poScreenCenter
  Font.Height = -27
  Font.Style = [fsBold, fsItalic]
  Lines.Strings = (
    'first'
    'second')
  OnCreate = FormCreate
  OnClick = FormClick
  object Timer: TLtTimer
    Interval = 7000
    OnTimer = FormClick
  end
  object Panel: TLtPart
    Left = -5
    Hint = 'panel'
    object Logo: TLtPicture
      Left = 148
      OnClick = FormClick
      Stretch = True
      Data = {
        0300000001FF7F}
    end
    object Inner: TLtPart
      Width = 20
    end
  end
end
)";

// gtest builds a new fixture for each test, so every test starts with a fresh form that has no
// parts and default values.
class LayoutReader : public testing::Test {
protected:
    void SetUp() override
    {
        LoadLog().clear();
        LoadProbe() = nullptr;
        // The count covers the whole process, so tests compare against this starting value and not
        // against zero.
        partsBefore = LivePartCount();
    }
    // A probe may hold references to locals of the test body, which are gone by now. Dropping it
    // here also comes before the form and its parts are destroyed.
    void TearDown() override { LoadProbe() = nullptr; }

    TLtForm form;
    int partsBefore = 0;
};

TEST_F(LayoutReader, SetsEveryKindOfPropertyOnRootAndItsSubObjects)
{
    ReadLayout(&form, KitchenSink);
    EXPECT_EQ(form.Name(), "MainForm");
    EXPECT_EQ(form.Caption(), "It's\tshown");
    // The parser delivers 2147483653, which the 32-bit property holds as the same bit pattern,
    // -2147483643.
    EXPECT_EQ(form.Color(), static_cast<int32_t>(0x80000005));
    EXPECT_TRUE(form.KeepOnTop());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.Position(), poScreenCenter);
    // Font.Height is set on the font the form created for itself; the dot leads into that object.
    EXPECT_EQ(form.Font()->Height(), -27);
    EXPECT_EQ(form.Font()->Name(), "Arial");  // not in the layout: keeps its default
    // Each element sets the bit of its position in the enumeration: fsBold is bit 0 and fsItalic
    // is bit 1, so the set is 1 | 2 = 3.
    EXPECT_EQ(form.Font()->Style(), (1u << fsBold) | (1u << fsItalic));
    ASSERT_EQ(form.Lines()->Count(), 2);
    EXPECT_EQ(form.Lines()->Strings(1), "second");
}

// Owner and parent are different links. Logo and Inner stand inside Panel's block and have Panel
// as parent, yet the form owns them, which is why it counts 4 components and not 2.
TEST_F(LayoutReader, CreatesPartsOwnedByRootPlacedInTheirEnclosingBlock)
{
    ReadLayout(&form, KitchenSink);
    ASSERT_EQ(form.ComponentCount(), 4);
    auto* panel = dynamic_cast<TLtPart*>(form.FindComponent("Panel"));
    auto* logo = dynamic_cast<TLtPicture*>(form.FindComponent("Logo"));
    auto* inner = dynamic_cast<TLtPart*>(form.FindComponent("Inner"));
    auto* timer = dynamic_cast<TLtTimer*>(form.FindComponent("Timer"));
    // A missing name or a wrong class both end up as a null pointer, and the checks below would
    // dereference it.
    ASSERT_TRUE(panel && logo && inner && timer);
    for (TComponent* part : {static_cast<TComponent*>(panel), static_cast<TComponent*>(logo), static_cast<TComponent*>(timer)})
        EXPECT_EQ(part->Owner(), &form);
    EXPECT_EQ(panel->Parent(), &form);
    EXPECT_EQ(logo->Parent(), panel);
    EXPECT_EQ(inner->Parent(), panel);
    EXPECT_EQ(panel->Left(), -5);
    EXPECT_EQ(logo->Left(), 148);
    EXPECT_EQ(inner->Width(), 20);
    EXPECT_EQ(timer->Interval(), 7000);
    EXPECT_TRUE(timer->Enabled());
    // Fields receive the parts of their name; a part without a field is only owned.
    EXPECT_EQ(form.Panel, panel);
    EXPECT_EQ(form.Logo, logo);
    EXPECT_EQ(form.Timer, timer);
}

TEST_F(LayoutReader, BindsEventsToRootHandlersByName)
{
    ReadLayout(&form, KitchenSink);
    // The events must be bound before they are called below.
    ASSERT_TRUE(form.OnCreate && form.OnClick && form.Logo->OnClick && form.Timer->OnTimer);
    form.OnCreate(&form);
    form.Logo->OnClick(form.Logo);
    form.Timer->OnTimer(form.Timer);
    // FormClick serves several events, so the name of the sender is what shows which component was
    // passed on.
    EXPECT_EQ(form.calls, (std::vector<std::string>{"FormCreate MainForm", "FormClick Logo", "FormClick Timer"}));
    // Panel's block has no OnClick line; the one in the Logo block nested inside it must not spill
    // over to the parent.
    EXPECT_FALSE(form.Panel->OnClick);
    EXPECT_EQ(form.Logo->HandlerName("OnClick"), "FormClick");
}

TEST_F(LayoutReader, HandsBinaryDataToTheObjectThatDefinesIt)
{
    ReadLayout(&form, KitchenSink);
    // The stored bytes are 03 00 00 00 01 FF 7F. The first four are the length, 3, and TLtPicture
    // strips them, leaving three bytes of picture.
    EXPECT_EQ(form.Logo->data, (std::vector<uint8_t>{0x01, 0xFF, 0x7F}));
}

TEST_F(LayoutReader, CallsLoadedOnceEverythingIsSetRootFirstThenInReadingOrder)
{
    // Seen from the first Loaded, the last part of the layout must already be complete
    // and every part still loading.
    int innerWidth = 0;
    bool allLoading = false;
    std::vector<uint8_t> logoData;
    // The probe runs in every Loaded, but takes its snapshot only in that of the form, which comes
    // first. The locals it captures by reference must outlive the ReadLayout call.
    LoadProbe() = [&](TComponent* c) {
        if (c != &form) return;
        innerWidth = static_cast<TLtPart*>(form.FindComponent("Inner"))->Width();
        logoData = form.Logo->data;
        allLoading = form.Panel->IsLoading() && form.Logo->IsLoading() && form.Timer->IsLoading();
    };
    ReadLayout(&form, KitchenSink);
    // Reading order goes into a block before moving on to the next: Panel, then Logo and Inner
    // inside it.
    EXPECT_EQ(LoadLog(), (std::vector<std::string>{"MainForm", "Timer", "Panel", "Logo", "Inner"}));
    EXPECT_EQ(innerWidth, 20);
    EXPECT_EQ(logoData.size(), 3u);
    EXPECT_TRUE(allLoading);
    // Both this flag and picture are written only by Loaded, so they show what was already set
    // when it ran.
    EXPECT_TRUE(form.Logo->stretchSeenByLoaded);
    EXPECT_EQ(form.Logo->picture, form.Logo->data);
    for (int i = 0; i < form.ComponentCount(); ++i) EXPECT_FALSE(form.Components(i)->IsLoading());
    EXPECT_FALSE(form.IsLoading());
}

// The class named in the layout must be that of the root or one of its ancestors. The reverse is
// refused, since a TLtForm root is not a TLtMainForm.
TEST_F(LayoutReader, AcceptsALayoutWrittenForAnAncestorClass)
{
    TLtMainForm mainForm;
    ReadLayout(&mainForm, "object Derived: TLtForm\n  Caption = 'ok'\nend\n");
    EXPECT_EQ(mainForm.Caption(), "ok");
    EXPECT_EQ(MessageOf<ELayoutError>([&] { ReadLayout(&form, "object F: TLtMainForm\nend\n"); }),
              "Line 1: A layout of class TLtMainForm cannot be read into a TLtForm");
}

struct ApplyErrorCase {
    const char* name;
    const char* body;     // lines inside the root block, starting at line 2
    const char* message;
};

void PrintTo(const ApplyErrorCase& c, std::ostream* os) { *os << c.name; }

class LayoutApplyErrors : public testing::TestWithParam<ApplyErrorCase> {};

TEST_P(LayoutApplyErrors, NameTheLineAndTheFault)
{
    TLtForm form;
    // The closing end is appended directly, so each body has to finish with a line break.
    const std::string text = std::string("object F: TLtForm\n") + GetParam().body + "end\n";
    EXPECT_EQ(MessageOf<ELayoutError>([&] { ReadLayout(&form, text); }), GetParam().message) << GetParam().body;
}

// A property that does not exist is reported with its full path, as Font.Weight, while a bad value
// names only the last step, as Style for Font.Style. The rows P and p collide because component
// names ignore case. TLtFont is a known class but registered without a factory, so its message
// differs from that for an unknown class. FormKey takes an extra int and thus cannot serve
// OnClick. Logo fails as a timer because the form's field of that name points to a TLtPicture.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutApplyErrors,
    testing::Values(
        ApplyErrorCase{"unknown_class", "  object X: TLtNoSuchClass\n  end\n", "Line 2: Class TLtNoSuchClass not found"},
        ApplyErrorCase{"unknown_property", "  Colour = 1\n", "Line 2: Property Colour does not exist"},
        ApplyErrorCase{"unknown_sub_property", "  Font.Weight = 1\n", "Line 2: Property Font.Weight does not exist"},
        ApplyErrorCase{"property_without_parts", "  Caption.Length = 1\n", "Line 2: Property Caption.Length does not exist"},
        ApplyErrorCase{"object_property_given_a_value", "  Font = 1\n", "Line 2: Property Font cannot be set"},
        ApplyErrorCase{"binary_the_class_does_not_define", "  object P: TLtPart\n    Left = 1\n    Data = {00}\n  end\n", "Line 4: Property Data does not exist"},
        ApplyErrorCase{"unknown_handler", "  OnClick = FormVanished\n", "Line 2: Handler FormVanished not found in TLtForm"},
        ApplyErrorCase{"handler_of_another_type", "  OnClick = FormKey\n", "Line 2: Handler FormKey does not fit event OnClick"},
        ApplyErrorCase{"integer_for_string", "  Caption = 12\n", "Line 2: Invalid value for property Caption: string expected"},
        ApplyErrorCase{"integer_for_boolean", "  KeepOnTop = 1\n", "Line 2: Invalid value for property KeepOnTop: True or False expected"},
        ApplyErrorCase{"unknown_enumeration_value", "  Position = poNowhere\n", "Line 2: Invalid value for property Position: one of its value names expected"},
        ApplyErrorCase{"unknown_set_element", "  Font.Style = [fsBold, fsShadow]\n", "Line 2: Invalid value for property Style: set of its value names expected"},
        ApplyErrorCase{"string_for_list", "  Lines.Strings = 'a'\n", "Line 2: Invalid value for property Strings: list expected"},
        ApplyErrorCase{"string_for_binary", "  object L: TLtPicture\n    Data = 'abc'\n  end\n", "Line 3: Invalid value for property Data: binary data expected"},
        ApplyErrorCase{"duplicate_name", "  object P: TLtPart\n  end\n  object p: TLtTimer\n  end\n", "Line 4: A component named p already exists"},
        ApplyErrorCase{"field_of_another_class", "  object Logo: TLtTimer\n  end\n", "Line 2: Part Logo has the wrong class"},
        ApplyErrorCase{"class_without_factory", "  object X: TLtFont\n  end\n", "Line 2: Class TLtFont cannot be created from a layout"}));

TEST_F(LayoutReader, AFailedReadReleasesEveryPartItCreatedAndClearsTheirFields)
{
    auto* before = new TLtTimer(&form);  // owned by the form before the read: must survive it
    before->SetName("Earlier");
    const char* text = R"(object F: TLtForm
  object Panel: TLtPart
    object Logo: TLtPicture
      Data = {
        0100000042}
    end
  end
  object Timer: TLtTimer
    Interval = 'soon'
  end
end
)";
    EXPECT_EQ(MessageOf<ELayoutError>([&] { ReadLayout(&form, text); }), "Line 9: Invalid value for property Interval: integer expected");
    // Timers are not included in LivePartCount, so the number of owned components is what shows
    // that the new timer is gone.
    ASSERT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), before);
    EXPECT_EQ(LivePartCount(), partsBefore);
    EXPECT_EQ(form.Panel, nullptr);
    EXPECT_EQ(form.Logo, nullptr);
    EXPECT_EQ(form.Timer, nullptr);
    EXPECT_FALSE(form.IsLoading());
    // Loaded must not run for any component when the read fails, not even for those whose blocks
    // were complete.
    EXPECT_TRUE(LoadLog().empty());
}

TEST_F(LayoutReader, ASyntaxErrorLeavesRootUntouched)
{
    form.SetCaption("before");
    EXPECT_EQ(MessageOf<ELayoutError>([&] { ReadLayout(&form, "object F: TLtForm\n  Caption = 'after'\n  object P: TLtPart\n"); }),
              "Line 4: 'end' expected for object TLtPart begun at line 3 but end of text found");
    EXPECT_EQ(form.Caption(), "before");
    EXPECT_EQ(form.Name(), "");
    EXPECT_EQ(form.ComponentCount(), 0);
}

}  // namespace
