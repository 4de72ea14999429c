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
    if (v.kind != TLayoutValue::Integer) Bad(prop, "integer");
    return v.integer;
}

bool ExpectBoolean(const TLayoutValue& v, const std::string& prop)
{
    if (v.kind == TLayoutValue::Ident) {
        if (SameText(v.text, "True")) return true;
        if (SameText(v.text, "False")) return false;
    }
    Bad(prop, "True or False");
}

const std::string& ExpectString(const TLayoutValue& v, const std::string& prop)
{
    if (v.kind != TLayoutValue::String) Bad(prop, "string");
    return v.text;
}

int ExpectEnum(const TLayoutValue& v, const std::vector<std::string>& names, const std::string& prop)
{
    if (v.kind == TLayoutValue::Ident)
        for (size_t i = 0; i < names.size(); ++i)
            if (SameText(names[i], v.text)) return static_cast<int>(i);
    if (v.kind == TLayoutValue::Integer && v.integer >= 0 && v.integer < static_cast<int64_t>(names.size()))
        return static_cast<int>(v.integer);
    Bad(prop, "one of its value names");
}

uint32_t ExpectSet(const TLayoutValue& v, const std::vector<std::string>& names, const std::string& prop)
{
    if (v.kind != TLayoutValue::Set) Bad(prop, "set");
    uint32_t bits = 0;
    for (const auto& item : v.items) {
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
    for (size_t i = 0; i < names.size(); ++i)
        if (bits & (1u << i)) items.push_back(names[i]);
    return TLayoutValue::OfSet(std::move(items));
}

std::any BindHandler(TComponent* root, const TLayoutValue& v, const std::string& prop)
{
    if (v.kind != TLayoutValue::Ident) Bad(prop, "handler name");
    if (!root) throw ELayoutError("No receiver for handler " + v.text);
    const TMethodInfo* method = root->ClassInfo().FindMethod(v.text);
    if (!method) throw ELayoutError("Handler " + v.text + " not found in " + root->ClassName());
    return method->Bind(root);
}

}  // namespace published_detail
