#pragma once
// The object model the whole system is built from.
//
// Ownership: a component created with an owner is inserted into the owner's list of parts
// and the owner releases it (last created first) when the owner is destroyed. A component
// without an owner belongs to whoever created it (usually a std::unique_ptr). Deleting a
// part early removes it from its owner's list first.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TClassInfo;
class TFiler;

class TObject {
public:
    virtual ~TObject() = default;
    // Published class information: name, parent class, properties, handler methods.
    virtual const TClassInfo& ClassInfo() const;
    static const TClassInfo& StaticClassInfo();
    std::string ClassName() const;
    bool InheritsFrom(const TClassInfo& other) const;
};

class TPersistent : public TObject {
public:
    // Copies source into this object; raises EAssignError when neither side knows how.
    virtual void Assign(const TPersistent* source);
    // Declares unpublished stored data (binary blocks) to a layout reader or writer.
    virtual void DefineProperties(TFiler& filer);
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
protected:
    // Called by Assign of the source's destination class when it cannot take the source.
    virtual void AssignTo(TPersistent* dest) const;
};

enum TComponentStateFlag : uint32_t {
    csLoading = 1u << 0,    // properties are being read from a stored layout
    csReading = 1u << 1,
    csDestroying = 1u << 2,
};

using TNotifyEvent = std::function<void(TObject* sender)>;

class TComponent;
// Takes over a part that cannot be deleted yet; returns false to have it deleted at once.
using TDeferredReleaseHook = bool (*)(TComponent* component);
void SetDeferredReleaseHook(TDeferredReleaseHook hook);

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    TComponent* FindComponent(const std::string& name) const;  // case-insensitive

    uint32_t ComponentState() const { return FComponentState; }
    bool IsLoading() const { return (FComponentState & csLoading) != 0; }
    bool IsDestroying() const { return (FComponentState & csDestroying) != 0; }

    // Releases every part, last first. A part that is inside one of its own event dispatches
    // (InUse) is handed to the deferred-release hook, when one is set, instead of being
    // deleted under its own feet.
    void DestroyComponents();
    // Takes this component out of its owner's list; whoever holds it now owns it.
    void DetachFromOwner();

    // Called once on every part after a whole stored layout has been applied. The contract
    // for overrides: call the base first; the layout's properties are all set by now.
    virtual void Loaded();

    // Layout support: the stored-layout reader sets these.
    void SetLoading(bool loading);
    // Names of handlers bound by a layout, by event property name, so a writer can store them.
    void SetHandlerName(const std::string& event, const std::string& handler);
    std::string HandlerName(const std::string& event) const;

    // Layout nesting: a visual part lives inside a parent (a form), which a layout expresses
    // by nesting its object block. The defaults suit non-visual components.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent*) {}
    // Calls proc for each part stored nested inside this component's block of a layout
    // written with root as its root, in stored order.
    virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);

    // Whether the component is inside one of its own event dispatches; such a part is
    // released only after that dispatch returns (see Application's deferred release).
    virtual bool InUse() const { return false; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

protected:
    // Tells a component that a part it may refer to is going away.
    virtual void Notification(TComponent* component, bool removing);

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;  // owned, in creation order
    uint32_t FComponentState = 0;
    std::map<std::string, std::string> FHandlerNames;
};
