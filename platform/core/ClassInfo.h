#pragma once
// Published class information: what a stored layout may say about an object of a class.
//
// Each class builds its TClassInfo once (a function-local static in its .cpp) naming its
// parent's, so lookups walk up the chain. Classes that a layout may create by name are
// registered globally when their info is built; each library builds those of its classes in
// its RegisterClasses(), which a program calls at start (see platform/ui/ControlClasses.h).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/LayoutValue.h"

class TObject;
class TPersistent;
class TComponent;

struct TPropInfo {
    std::string Name;
    // root is the component whose layout is being read: events resolve handler names on it.
    std::function<void(TObject& self, const TLayoutValue& value, TComponent* root)> Set;
    std::function<TLayoutValue(const TObject& self)> Get;
    // True when the value is to be written to a layout (differs from the default, or the
    // property is always stored).
    std::function<bool(const TObject& self)> Stored;
    // For a property that holds an object of its own (Font): gives it, and its properties
    // are read and written with dotted names ("Font.Height").
    std::function<TPersistent*(TObject& self)> Object;
};

// A handler method a layout can bind by name: Bind returns the event value (a std::function
// of the event's type) bound to the given receiver.
struct TMethodInfo {
    std::string Name;
    std::function<std::any(TComponent* receiver)> Bind;
};

// A published field of a root component (a form's LOGO): the layout reader hands it the
// part it created under that name, and nullptr to clear it when the read fails.
struct TFieldInfo {
    std::string Name;
    std::function<void(TComponent* root, TComponent* part)> Bind;
};

class TClassInfo {
public:
    using Factory = std::function<TComponent*(TComponent* owner)>;

    TClassInfo(std::string name, const TClassInfo* parent, Factory factory = nullptr);
    // The registry holds the address of the newest object of a name: a copy registers
    // itself in place of its source, and a destroyed one leaves, so an info may be built
    // in a local and returned.
    TClassInfo(const TClassInfo& other);
    TClassInfo& operator=(const TClassInfo&) = delete;
    ~TClassInfo();

    const std::string& Name() const { return FName; }
    const TClassInfo* Parent() const { return FParent; }
    bool InheritsFrom(const TClassInfo& other) const;
    bool CanCreate() const { return static_cast<bool>(FFactory); }
    TComponent* Create(TComponent* owner) const;

    TClassInfo& Add(TPropInfo property);
    TClassInfo& AddMethod(TMethodInfo method);
    TClassInfo& AddField(TFieldInfo field);

    // Both search the ancestors too; names compare without regard to letter case.
    const TPropInfo* FindProperty(std::string_view name) const;
    const TMethodInfo* FindMethod(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    // Ancestors' properties first, each class's in the order it added them.
    std::vector<const TPropInfo*> Properties() const;

    static const TClassInfo* Find(std::string_view name);

private:
    std::string FName;
    const TClassInfo* FParent;
    Factory FFactory;
    std::vector<TPropInfo> FProperties;
    std::vector<TMethodInfo> FMethods;
    std::vector<TFieldInfo> FFields;
};
