/*
 * Keeps one process-wide map from upper-case class name to class info and answers lookups by
 * walking parent links. Constructing an info enters it in the map, and destroying it takes it out.
 * Properties, methods and fields are then added to the info itself. The lock covers the map alone,
 * so an info must be filled before other threads search it.
 */
#include "platform/core/ClassInfo.h"

#include <map>
#include <mutex>

#include "platform/core/Component.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"

namespace {
struct Registry {
    std::mutex lock;
    std::map<std::string, const TClassInfo*> byName;  // upper-case names
};
// The first info's constructor builds the registry before that constructor finishes, so at exit
// the registry outlives every static info whose destructor still needs it.
Registry& GlobalRegistry()
{
    static Registry registry;
    return registry;
}
}  // namespace

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, Factory factory)
    : FName(std::move(name)), FParent(parent), FFactory(std::move(factory))
{
    auto& registry = GlobalRegistry();
    std::lock_guard guard(registry.lock);
    registry.byName[UpperCase(FName)] = this;
}

TClassInfo::TClassInfo(const TClassInfo& other)
    : FName(other.FName), FParent(other.FParent), FFactory(other.FFactory), FProperties(other.FProperties),
      FMethods(other.FMethods), FFields(other.FFields)
{
    auto& registry = GlobalRegistry();
    std::lock_guard guard(registry.lock);
    registry.byName[UpperCase(FName)] = this;
}

// The address check matters when an info is returned from a function by copy: the copy has already
// taken the name, and the dying local must not erase it.
TClassInfo::~TClassInfo()
{
    auto& registry = GlobalRegistry();
    std::lock_guard guard(registry.lock);
    auto it = registry.byName.find(UpperCase(FName));
    if (it != registry.byName.end() && it->second == this) registry.byName.erase(it);
}

// Compares addresses, not names, so a copy of an info does not count as the same class. A class
// inherits from itself.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &other) return true;
    return false;
}

TComponent* TClassInfo::Create(TComponent* owner) const
{
    if (!FFactory) throw ELayoutError("Class " + FName + " cannot be created from a layout");
    return FFactory(owner);
}

TClassInfo& TClassInfo::Add(TPropInfo property)
{
    FProperties.push_back(std::move(property));
    return *this;
}

TClassInfo& TClassInfo::AddMethod(TMethodInfo method)
{
    FMethods.push_back(std::move(method));
    return *this;
}

TClassInfo& TClassInfo::AddField(TFieldInfo field)
{
    FFields.push_back(std::move(field));
    return *this;
}

// The class's own fields come before its ancestors', so a redeclared name hides the inherited one.
// The pointer leads into a vector and is valid only until the next AddField on that class.
const TFieldInfo* TClassInfo::FindField(std::string_view name) const
{
    for (const TClassInfo* c = this; c; c = c->FParent)
        for (const auto& f : c->FFields)
            if (SameText(f.Name, std::string(name))) return &f;
    return nullptr;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const
{
    for (const TClassInfo* c = this; c; c = c->FParent)
        for (const auto& p : c->FProperties)
            if (SameText(p.Name, std::string(name))) return &p;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const
{
    for (const TClassInfo* c = this; c; c = c->FParent)
        for (const auto& m : c->FMethods)
            if (SameText(m.Name, std::string(name))) return &m;
    return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::Properties() const
{
    std::vector<const TPropInfo*> result;
    // With inherited Left, Width and own Width, Color, the result is Left, own Width, Color.
    if (FParent) result = FParent->Properties();
    for (const auto& p : FProperties) {
        // A class may re-declare an inherited property (a different default); the newer wins
        // and keeps the place of the first.
        bool replaced = false;
        for (auto& existing : result)
            if (SameText(existing->Name, p.Name)) { existing = &p; replaced = true; }
        if (!replaced) result.push_back(&p);
    }
    return result;
}

const TClassInfo* TClassInfo::Find(std::string_view name)
{
    auto& registry = GlobalRegistry();
    std::lock_guard guard(registry.lock);
    auto it = registry.byName.find(UpperCase(std::string(name)));
    return it == registry.byName.end() ? nullptr : it->second;
}
