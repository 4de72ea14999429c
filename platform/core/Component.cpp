/*
 * Implements the ownership tree and the hooks that layouts use. A component joins its owner's list
 * on construction. On destruction it first releases its own parts and then leaves that list. Each
 * removal outside the owner's destructor is announced down the remaining parts, so they can drop
 * references. Class infos are built on first use, parent first, because each passes its parent's
 * info to the constructor.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/ClassInfo.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/core/Published.h"

const TClassInfo& TObject::StaticClassInfo()
{
    static const TClassInfo info("TObject", nullptr);
    return info;
}
const TClassInfo& TObject::ClassInfo() const { return StaticClassInfo(); }
std::string TObject::ClassName() const { return ClassInfo().Name(); }
bool TObject::InheritsFrom(const TClassInfo& other) const { return ClassInfo().InheritsFrom(other); }

const TClassInfo& TPersistent::StaticClassInfo()
{
    static const TClassInfo info("TPersistent", &TObject::StaticClassInfo());
    return info;
}
const TClassInfo& TPersistent::ClassInfo() const { return StaticClassInfo(); }

// The source gets to do the copying. A class that accepts a source type overrides Assign and calls
// this for the rest; if the source has no AssignTo of its own, the default raises.
void TPersistent::Assign(const TPersistent* source)
{
    if (source) {
        source->AssignTo(this);
        return;
    }
    throw EAssignError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* dest) const
{
    throw EAssignError("Cannot assign a " + ClassName() + " to a " + dest->ClassName());
}

void TPersistent::DefineProperties(TFiler&) {}

// A component's name is stored in the "object Name: TClass" line of a layout, not as a property.
const TClassInfo& TComponent::StaticClassInfo()
{
    static const TClassInfo info("TComponent", &TPersistent::StaticClassInfo());
    return info;
}
const TClassInfo& TComponent::ClassInfo() const { return StaticClassInfo(); }

TComponent::TComponent(TComponent* owner)
{
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Set before the parts go, so RemoveComponent sends no notifications from a half-destroyed
    // object.
    FComponentState |= csDestroying;
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name)
{
    if (name == FName) return;
    if (!name.empty() && FOwner) {
        TComponent* other = FOwner->FindComponent(name);
        // Finding itself is allowed, so a name can change in letter case alone.
        if (other && other != this)
            throw EListError("A component named " + name + " already exists");
    }
    FName = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    // Unnamed parts are common, and an empty name would otherwise match the first of them.
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, name)) return c;
    return nullptr;
}

namespace {
TDeferredReleaseHook& DeferredReleaseHook()
{
    static TDeferredReleaseHook hook = nullptr;
    return hook;
}
}  // namespace

void SetDeferredReleaseHook(TDeferredReleaseHook hook) { DeferredReleaseHook() = hook; }

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Unlinking comes first: it shortens the list so the loop ends, and it clears the owner so
        // the part's destructor does not come back here. When the hook returns true, the part is
        // the hook's to release.
        RemoveComponent(last);
        if (last->InUse() && DeferredReleaseHook() && DeferredReleaseHook()(last)) continue;
        delete last;
    }
}

void TComponent::DetachFromOwner()
{
    if (FOwner) FOwner->RemoveComponent(this);
}

// Clears csLoading only; csReading stays set until SetLoading(false).
void TComponent::Loaded() { FComponentState &= ~csLoading; }

void TComponent::SetLoading(bool loading)
{
    if (loading)
        FComponentState |= csLoading | csReading;
    else
        FComponentState &= ~(csLoading | csReading);
}

void TComponent::SetHandlerName(const std::string& event, const std::string& handler)
{
    if (handler.empty())
        FHandlerNames.erase(event);
    else
        FHandlerNames[event] = handler;
}

std::string TComponent::HandlerName(const std::string& event) const
{
    auto it = FHandlerNames.find(event);
    return it == FHandlerNames.end() ? std::string() : it->second;
}

void TComponent::GetChildren(const std::function<void(TComponent*)>&, TComponent*) {}

// Passes the news down the whole subtree. Overrides must not add or remove parts of a component
// whose list is being walked, as that would invalidate the loop.
void TComponent::Notification(TComponent* component, bool removing)
{
    if (removing && component->FOwner == this) return;
    for (TComponent* c : FComponents) c->Notification(component, removing);
}

void TComponent::InsertComponent(TComponent* component)
{
    FComponents.push_back(component);
    component->FOwner = this;
}

// The part is out of the list and has no owner before anyone is told, so the walk reaches its
// former siblings but not the part itself.
void TComponent::RemoveComponent(TComponent* component)
{
    auto it = std::find(FComponents.begin(), FComponents.end(), component);
    if (it != FComponents.end()) FComponents.erase(it);
    component->FOwner = nullptr;
    if (!IsDestroying()) Notification(component, true);
}
