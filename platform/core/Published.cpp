/*
 * Checks layout values on their way into published properties and turns set masks back into names.
 * Each Expect function accepts the kinds its property can use and otherwise throws ELayoutError
 * through Bad, naming the property. BindHandler finds a handler by name in the root's class and
 * returns it bound to that root, inside a std::any that the caller casts to its event type.
 */
#include "platform/core/Published.h"

#include "platform/core/Convert.h"

namespace published_detail {

namespace {
[[noreturn]] void Bad(const std::string& prop, const char* what)
{
    throw ELayoutError("Invalid value for property " + prop + ": " + what + " expected");
}
}  // namespace

int64_t ExpectInteger(const TLayoutValue& v, const std::string& prop)
{
    if (v.Kind != TLayoutValue::Integer) Bad(prop, "integer");
    return v.Number;
}

bool ExpectBoolean(const TLayoutValue& v, const std::string& prop)
{
    if (v.Kind == TLayoutValue::Ident) {
        if (SameText(v.Text, "True")) return true;
        if (SameText(v.Text, "False")) return false;
    }
    Bad(prop, "True or False");
}

const std::string& ExpectString(const TLayoutValue& v, const std::string& prop)
{
    if (v.Kind != TLayoutValue::String) Bad(prop, "string");
    return v.Text;
}

int ExpectEnum(const TLayoutValue& v, const std::vector<std::string>& names, const std::string& prop)
{
    if (v.Kind == TLayoutValue::Ident)
        for (size_t i = 0; i < names.size(); ++i)
            if (SameText(names[i], v.Text)) return static_cast<int>(i);
    // An ordinal is accepted in place of a name if it lies within names: with three names, 0 to 2
    // pass and 3 is refused.
    if (v.Kind == TLayoutValue::Integer && v.Number >= 0 && v.Number < static_cast<int64_t>(names.size()))
        return static_cast<int>(v.Number);
    Bad(prop, "one of its value names");
}

uint32_t ExpectSet(const TLayoutValue& v, const std::vector<std::string>& names, const std::string& prop)
{
    if (v.Kind != TLayoutValue::Set) Bad(prop, "set");
    // An empty set stays 0; the first and third names give 1 | 4 = 5, and a repeated item changes
    // nothing.
    uint32_t bits = 0;
    for (const auto& item : v.Items) {
        bool found = false;
        for (size_t i = 0; i < names.size(); ++i)
            if (SameText(names[i], item)) { bits |= 1u << i; found = true; }
        if (!found) Bad(prop, "set of its value names");
    }
    return bits;
}

TLayoutValue SetValue(uint32_t bits, const std::vector<std::string>& names)
{
    std::vector<std::string> items;
    // Items come out in the order of names, and bits beyond the last name are left out.
    for (size_t i = 0; i < names.size(); ++i)
        if (bits & (1u << i)) items.push_back(names[i]);
    return TLayoutValue::OfSet(std::move(items));
}

std::any BindHandler(TComponent* root, const TLayoutValue& v, const std::string& prop)
{
    if (v.Kind != TLayoutValue::Ident) Bad(prop, "handler name");
    if (!root) throw ELayoutError("No receiver for handler " + v.Text);
    const TMethodInfo* method = root->ClassInfo().FindMethod(v.Text);
    if (!method) throw ELayoutError("Handler " + v.Text + " not found in " + root->ClassName());
    return method->Bind(root);
}

}  // namespace published_detail
