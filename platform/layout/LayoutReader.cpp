/*
 * Builds a component tree from layout text under an existing root. The text is parsed completely
 * first, so a syntax fault leaves the root untouched. TLayoutReader then sets the root's name and
 * properties, creates the parts depth first, and calls Loaded on the root and the parts once
 * everything is in place. If a step raises, Release unbinds the fields and deletes the parts made
 * so far, while values already set on the root stay.
 */
#include "platform/layout/LayoutReader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/ClassInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Convert.h"
#include "platform/core/Exception.h"
#include "platform/core/Filer.h"
#include "platform/core/Resources.h"
#include "platform/core/ScopeExit.h"
#include "platform/files/MemoryStream.h"
#include "platform/layout/LayoutLexer.h"
#include "platform/layout/LayoutParser.h"

namespace {

// Offers one stored binary value to whichever DefineBinaryProperty call claims its name.
class TReadFiler : public TFiler {
public:
    // Only a reference to the value is kept, so the parsed tree must outlive the filer.
    TReadFiler(std::string name, const TLayoutValue& value) : FName(std::move(name)), FValue(value) {}

    void DefineBinaryProperty(const std::string& name, std::function<void(TStream&)> readData,
                              std::function<void(TStream&)>, bool) override
    {
        // The first call with a matching name claims the value; later calls are ignored.
        if (FFound || !SameText(name, FName)) return;
        FFound = true;
        if (FValue.Kind != TLayoutValue::Binary)
            throw ELayoutError("Invalid value for property " + name + ": binary data expected");
        TMemoryStream stream;
        stream.WriteBuffer(FValue.Bytes.data(), static_cast<int32_t>(FValue.Bytes.size()));
        // Writing leaves the position at the end, so it is moved back for readData to start at the
        // first byte.
        stream.SetPosition(0);
        if (readData) readData(stream);
    }

    bool Found() const { return FFound; }

private:
    std::string FName;
    const TLayoutValue& FValue;
    bool FFound = false;
};

// Runs step, giving the errors that concern the layout's content the line they come from.
template <class Step>
auto AtLine(int line, Step step)
{
    try {
        // Errors of other types pass through unchanged, without a line.
        return step();
    } catch (const ELayoutError& e) {
        RaiseLayoutError(line, e.Message());
    } catch (const EConvertError& e) {
        RaiseLayoutError(line, e.Message());
    }
}

class TLayoutReader {
public:
    explicit TLayoutReader(TComponent* root) : FRoot(root) {}

    void Read(const TLayoutObject& tree)
    {
        CheckRootClass(tree);
        FRoot->SetLoading(true);
        FLoading.push_back(FRoot);
        // Armed before anything is applied or created and dismissed only after the last Loaded, so
        // an error raised by Loaded also undoes the read.
        TScopeExit undo([this] { Release(); });
        if (!tree.Name.empty()) AtLine(tree.Line, [&] { FRoot->SetName(tree.Name); });
        ApplyProperties(*FRoot, tree);
        for (const auto& child : tree.Children) ReadPart(child, FRoot);
        for (TComponent* c : FLoading) c->Loaded();
        undo.Dismiss();
    }

private:
    void CheckRootClass(const TLayoutObject& tree) const
    {
        // Walks up the ancestors, so a layout stored for a base class can be read into a root of a
        // derived class.
        for (const TClassInfo* c = &FRoot->ClassInfo(); c; c = c->Parent())
            if (SameText(c->Name(), tree.ClassName)) return;
        RaiseLayoutError(tree.Line, "A layout of class " + tree.ClassName + " cannot be read into a " +
                                        FRoot->ClassName());
    }

    void ReadPart(const TLayoutObject& node, TComponent* parent)
    {
        const TClassInfo* cls = TClassInfo::Find(node.ClassName);
        if (!cls) RaiseLayoutError(node.Line, "Class " + node.ClassName + " not found");
        TComponent* part = AtLine(node.Line, [&] { return cls->Create(FRoot); });
        // Recorded straight away, so a failure in any later step still releases the part.
        FCreated.push_back(part);
        part->SetLoading(true);
        FLoading.push_back(part);
        if (!node.Name.empty()) {
            // Looked up before the part is named, so that a duplicate is reported with the line of
            // its block.
            TComponent* other = FRoot->FindComponent(node.Name);
            if (other && other != part)
                RaiseLayoutError(node.Line, "A component named " + node.Name + " already exists");
            part->SetName(node.Name);
        }
        // The root is passed to Create for each part however deeply it is nested; the enclosing
        // block's component becomes the parent only here.
        if (part->HasParent()) part->SetParentComponent(parent);
        if (!node.Name.empty())
            if (const TFieldInfo* field = FRoot->ClassInfo().FindField(node.Name)) {
                AtLine(node.Line, [&] { field->Bind(FRoot, part); });
                // Noted only after Bind has succeeded, so Release clears just the fields this read
                // has set.
                FBoundFields.push_back(field);
            }
        ApplyProperties(*part, node);
        for (const auto& child : node.Children) ReadPart(child, part);
    }

    void ApplyProperties(TObject& target, const TLayoutObject& node)
    {
        for (const auto& prop : node.Properties) AtLine(prop.Line, [&] { SetProperty(target, prop); });
    }

    void SetProperty(TObject& target, const TLayoutProperty& prop)
    {
        TObject* object = &target;
        std::string_view rest = prop.Name;
        // Each turn steps into one sub-object. For Font.Height, the first turn finds Font and
        // moves object to it, leaving Height in rest as the property to set.
        for (size_t dot; (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1)) {
            const TPropInfo* holder = object->ClassInfo().FindProperty(rest.substr(0, dot));
            object = holder && holder->Object ? holder->Object(*object) : nullptr;
            if (!object) Missing(prop.Name);
        }
        const TPropInfo* info = object->ClassInfo().FindProperty(rest);
        if (info && info->Set) {
            info->Set(*object, prop.Value, FRoot);
            return;
        }
        // Thrown without a line, as in Missing; AtLine around the call adds it.
        if (info) throw ELayoutError("Property " + prop.Name + " cannot be set");
        // Names that are not declared properties may still be binary data the object defines
        // itself, so it is offered the value before the name is reported missing.
        if (auto* persistent = dynamic_cast<TPersistent*>(object)) {
            TReadFiler filer(std::string(rest), prop.Value);
            persistent->DefineProperties(filer);
            if (filer.Found()) return;
        }
        Missing(prop.Name);
    }

    [[noreturn]] static void Missing(const std::string& name)
    {
        throw ELayoutError("Property " + name + " does not exist");
    }

    // Undoes the parts of a failed read: fields first, so root never points at a released part.
    void Release() noexcept
    {
        for (const TFieldInfo* field : FBoundFields) {
            try {
                field->Bind(FRoot, nullptr);
            } catch (...) {
                // A field that refuses to be cleared keeps its value; the part still goes.
            }
        }
        // Newest first, so parts inside a container go before the container does.
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
            if (StillOwned(*it)) delete *it;
        FRoot->SetLoading(false);
    }

    // A part may already have gone with another one (a container releasing its children).
    bool StillOwned(TComponent* part) const
    {
        for (int i = 0; i < FRoot->ComponentCount(); ++i)
            if (FRoot->Components(i) == part) return true;
        return false;
    }

    TComponent* FRoot;
    std::vector<TComponent*> FCreated;   // owned by root; released here only when the read fails
    std::vector<TComponent*> FLoading;   // root, then the parts in reading order
    std::vector<const TFieldInfo*> FBoundFields;
};

}  // namespace

void ReadLayout(TComponent* root, std::string_view text)
{
    // The tree stays alive through Read, which works on references into it.
    const TLayoutObject tree = ParseLayout(text);
    TLayoutReader(root).Read(tree);
}

void ReadLayoutResource(TComponent* root, const std::string& resourceName)
{
    const auto text = FindResource(resourceName);
    // No layout text exists yet, so this error carries no line number.
    if (!text) throw ELayoutError("Resource " + resourceName + " not found");
    ReadLayout(root, *text);
}
