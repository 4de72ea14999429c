/*
 * Implements the component classes that the layout tests read into, and makes them known by name.
 * Each StaticClassInfo builds its class description once, on the first call, and links it to that
 * of the ancestor; the registration at the end of the file triggers this for all the classes.
 * Parts keep parent and child links of their own beside the ownership held by the root, and both
 * sides of a link are changed together. The Loaded overrides report to a global log and an
 * optional probe, through which tests observe order and timing.
 */
#include "tests/platform/layout/LayoutTestClasses.h"

#include <algorithm>

#include "platform/core/ClassInfo.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/core/Published.h"
#include "platform/files/Stream.h"
#include "tests/support/TestSupport.h"

namespace {
// Raised and lowered only by the constructor and destructor of TLtPart. It is a plain int, so
// parts must be created and destroyed on one thread.
int livePartCount = 0;

// A null sender, or one that is not a component, gives "?", since dynamic_cast yields null for
// both.
std::string SenderName(TObject* sender)
{
    auto* component = dynamic_cast<TComponent*>(sender);
    return component ? component->Name() : "?";
}

// The name is logged first, so a probe finds its own component at the end of the log. The check is
// needed because calling an empty std::function throws.
void LogLoaded(TComponent* component)
{
    LoadLog().push_back(component->Name());
    if (LoadProbe()) LoadProbe()(component);
}
}  // namespace

std::vector<std::string>& LoadLog()
{
    // Created on first use, so it exists no matter in which order the static objects of the
    // program are built.
    static std::vector<std::string> log;
    return log;
}

std::function<void(TComponent*)>& LoadProbe()
{
    static std::function<void(TComponent*)> probe;
    return probe;
}

int LivePartCount() { return livePartCount; }

// ---- TLtFont

const TClassInfo& TLtFont::StaticClassInfo()
{
    // Asking for the ancestor's description here builds that one first. No factory is passed, so a
    // font cannot be created from a layout block.
    static TClassInfo info("TLtFont", &TPersistent::StaticClassInfo());
    // The comma expression runs the whole chain of Add calls and then yields true. As the
    // initializer of a static it runs once; as a plain statement it would add the properties again
    // on each call. The defaults repeat the initial values of the fields in the class, so change
    // both together, and the set names must keep the order of TLtFontStyle, whose values are the
    // bit numbers.
    static const bool described = (info
        .Add(IntProperty<TLtFont>("Height", &TLtFont::Height, &TLtFont::SetHeight, -11))
        .Add(StringProperty<TLtFont>("Name", &TLtFont::Name, &TLtFont::SetName, "Arial"))
        .Add(SetProperty<TLtFont>("Style", {"fsBold", "fsItalic", "fsUnderline"}, &TLtFont::Style, &TLtFont::SetStyle, 0)), true);
    (void)described;
    return info;
}
const TClassInfo& TLtFont::ClassInfo() const { return StaticClassInfo(); }

// ---- TLtForm

TLtForm::TLtForm(TComponent* owner) : TComponent(owner) {}

void TLtForm::FormCreate(TObject* sender) { calls.push_back("FormCreate " + SenderName(sender)); }
void TLtForm::FormClick(TObject* sender) { calls.push_back("FormClick " + SenderName(sender)); }
void TLtForm::FormKey(TObject* sender, int key) { calls.push_back("FormKey " + SenderName(sender) + " " + std::to_string(key)); }

// Passes on only what belongs directly in the form's block: components that have no parent, such
// as timers, and those whose parent is the form. If it owns Timer, Panel and a Logo inside Panel,
// it passes Timer and Panel; Logo comes from Panel's own GetChildren.
void TLtForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent*)
{
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (!c->HasParent() || c->GetParentComponent() == this) proc(c);
    }
}

void TLtForm::Loaded()
{
    TComponent::Loaded();
    LogLoaded(this);
}

const TClassInfo& TLtForm::StaticClassInfo()
{
    static TClassInfo info("TLtForm", &TComponent::StaticClassInfo(), [](TComponent* owner) { return new TLtForm(owner); });
    // The names for Position follow the order of TLtPosition, so poScreenCenter stands for 1. Font
    // and Lines have a getter only, so a layout can change what is inside them but not replace
    // them. The methods are the handlers a layout may name, each carrying its event type, and the
    // fields receive the parts of the same name.
    static const bool described = (info
        .Add(StringProperty<TLtForm>("Caption", &TLtForm::Caption, &TLtForm::SetCaption))
        .Add(IntProperty<TLtForm>("Color", &TLtForm::Color, &TLtForm::SetColor, static_cast<int32_t>(0x8000000F)))
        .Add(BoolProperty<TLtForm>("KeepOnTop", &TLtForm::KeepOnTop, &TLtForm::SetKeepOnTop, false))
        .Add(BoolProperty<TLtForm>("Visible", &TLtForm::Visible, &TLtForm::SetVisible, std::nullopt))
        .Add(EnumProperty<TLtForm, TLtPosition>("Position", {"poDesigned", "poScreenCenter", "poDefault"},
                                                &TLtForm::Position, &TLtForm::SetPosition, poDesigned))
        .Add(ObjectProperty<TLtForm, TLtFont>("Font", &TLtForm::Font))
        .Add(ObjectProperty<TLtForm, TStringList>("Lines", &TLtForm::Lines))
        .Add(EventProperty<TLtForm, TNotifyEvent>("OnCreate", &TLtForm::OnCreate))
        .Add(EventProperty<TLtForm, TNotifyEvent>("OnClick", &TLtForm::OnClick))
        .AddMethod(Method<TNotifyEvent>("FormCreate", &TLtForm::FormCreate))
        .AddMethod(Method<TNotifyEvent>("FormClick", &TLtForm::FormClick))
        .AddMethod(Method<TLtKeyEvent>("FormKey", &TLtForm::FormKey))
        .AddField(Field("Panel", &TLtForm::Panel))
        .AddField(Field("Logo", &TLtForm::Logo))
        .AddField(Field("Timer", &TLtForm::Timer)), true);
    (void)described;
    return info;
}
const TClassInfo& TLtForm::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TLtMainForm::StaticClassInfo()
{
    // Has no properties of its own and no factory: the tests construct it directly and use it as a
    // root, with everything else coming from TLtForm.
    static TClassInfo info("TLtMainForm", &TLtForm::StaticClassInfo());
    return info;
}
// Each class needs this override, or its objects would describe themselves as their ancestor.
const TClassInfo& TLtMainForm::ClassInfo() const { return StaticClassInfo(); }

// ---- TLtPart

TLtPart::TLtPart(TComponent* owner) : TComponent(owner) { ++livePartCount; }

// Cuts the links in both directions, so the owner may destroy parts in any order. If Panel goes
// first, Logo's parent becomes null and Logo later has nothing to unlink from. The children are
// not deleted, as the root owns them.
TLtPart::~TLtPart()
{
    SetParentComponent(nullptr);
    for (TLtPart* child : FChildren) child->FParent = nullptr;
    --livePartCount;
}

void TLtPart::SetParentComponent(TComponent* parent)
{
    // Only parts keep a list of children; under the form or without a parent there is nothing to
    // remove. The erase relies on each part being listed exactly once in its parent part, which
    // holds because links are made only here.
    if (auto* old = dynamic_cast<TLtPart*>(FParent))
        old->FChildren.erase(std::find(old->FChildren.begin(), old->FChildren.end(), this));
    FParent = parent;
    if (auto* part = dynamic_cast<TLtPart*>(parent)) part->FChildren.push_back(this);
}

void TLtPart::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root)
{
    // A child with another owner is left out, since it does not belong to this root's layout.
    for (TLtPart* child : FChildren)
        if (child->Owner() == root) proc(child);
}

void TLtPart::Loaded()
{
    TComponent::Loaded();
    LogLoaded(this);
}

const TClassInfo& TLtPart::StaticClassInfo()
{
    static TClassInfo info("TLtPart", &TComponent::StaticClassInfo(), [](TComponent* owner) { return new TLtPart(owner); });
    static const bool described = (info
        .Add(IntProperty<TLtPart>("Left", &TLtPart::Left, &TLtPart::SetLeft, 0))
        .Add(IntProperty<TLtPart>("Width", &TLtPart::Width, &TLtPart::SetWidth, 105))
        .Add(StringProperty<TLtPart>("Hint", &TLtPart::Hint, &TLtPart::SetHint))
        .Add(EventProperty<TLtPart, TNotifyEvent>("OnClick", &TLtPart::OnClick)), true);
    (void)described;
    return info;
}
const TClassInfo& TLtPart::ClassInfo() const { return StaticClassInfo(); }

// ---- TLtPicture

// The stored payload: a 32-bit little-endian length, then that many picture bytes.
void TLtPicture::DefineProperties(TFiler& filer)
{
    TLtPart::DefineProperties(filer);
    // The two functions capture this and are the reading and the writing side of one format, so
    // change them together. The last argument is false while there are no picture bytes.
    filer.DefineBinaryProperty(
        "Data",
        [this](TStream& s) {
            uint8_t length[4];
            s.ReadBuffer(length, 4);
            // Put together byte by byte, so the result does not depend on the byte order of the
            // machine: 03 00 00 00 gives 3.
            const int32_t n = length[0] | length[1] << 8 | length[2] << 16 | length[3] << 24;
            // The buffer gets its full size first because ReadBuffer fills memory that must
            // already exist. A negative length counts as 0.
            data.assign(static_cast<size_t>(std::max(n, 0)), 0);
            s.ReadBuffer(data.data(), static_cast<int32_t>(data.size()));
        },
        [this](TStream& s) {
            const auto n = static_cast<uint32_t>(data.size());
            // The mirror of the reader, lowest byte first: a size of 3 is written as 03 00 00 00.
            const uint8_t length[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
            s.WriteBuffer(length, 4);
            s.WriteBuffer(data.data(), static_cast<int32_t>(n));
        },
        !data.empty());
}

void TLtPicture::Loaded()
{
    // This call logs the name and runs the probe, so a probe for a picture still sees the state
    // before data is copied below.
    TLtPart::Loaded();
    picture = data;
    stretchSeenByLoaded = FStretch;
}

const TClassInfo& TLtPicture::StaticClassInfo()
{
    static TClassInfo info("TLtPicture", &TLtPart::StaticClassInfo(), [](TComponent* owner) { return new TLtPicture(owner); });
    static const bool described = (info
        .Add(BoolProperty<TLtPicture>("Stretch", &TLtPicture::Stretch, &TLtPicture::SetStretch, false, Stored::Always)), true);
    (void)described;
    return info;
}
const TClassInfo& TLtPicture::ClassInfo() const { return StaticClassInfo(); }

// ---- TLtTimer

void TLtTimer::Loaded()
{
    TComponent::Loaded();
    LogLoaded(this);
}

const TClassInfo& TLtTimer::StaticClassInfo()
{
    // Derives directly from TComponent, so a timer has no parent link and is not counted by
    // LivePartCount.
    static TClassInfo info("TLtTimer", &TComponent::StaticClassInfo(), [](TComponent* owner) { return new TLtTimer(owner); });
    static const bool described = (info
        .Add(IntProperty<TLtTimer>("Interval", &TLtTimer::Interval, &TLtTimer::SetInterval, 1000))
        .Add(BoolProperty<TLtTimer>("Enabled", &TLtTimer::Enabled, &TLtTimer::SetEnabled, true))
        .Add(EventProperty<TLtTimer, TNotifyEvent>("OnTimer", &TLtTimer::OnTimer)), true);
    (void)described;
    return info;
}
const TClassInfo& TLtTimer::ClassInfo() const { return StaticClassInfo(); }

namespace {

// A layout finds classes by name only once their information has been built.
void RegisterLayoutTestClasses()
{
    // TLtForm and TLtPart need no line of their own: building TLtMainForm and TLtPicture builds
    // the descriptions of their ancestors as well.
    TLtFont::StaticClassInfo();
    TLtMainForm::StaticClassInfo();
    TLtPicture::StaticClassInfo();
    TLtTimer::StaticClassInfo();
}

// Only the call in the initializer matters. It hands over the function while the static objects of
// this file are built, and nothing reads the value afterwards.
[[maybe_unused]] const bool ClassesRegistered = testing_support::RegisterClassesAtStart(RegisterLayoutTestClasses);
}  // namespace
