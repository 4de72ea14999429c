#include "platform/core/Resources.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/core/Convert.h"

namespace {

std::string Key(std::string_view name) { return UpperCase(std::string(name)); }

// Built on first use: registrations come from other sources' static initialisers, which
// may run before this file's own.
struct Table {
    std::mutex lock;
    std::map<std::string, std::string_view> byName;
};
Table& Resources()
{
    static Table table;
    return table;
}

}  // namespace

bool RegisterResource(const char* name, std::string_view bytes)
{
    auto& table = Resources();
    std::lock_guard guard(table.lock);
    return table.byName.emplace(Key(name), bytes).second;
}

std::optional<std::string_view> FindResource(std::string_view name)
{
    auto& table = Resources();
    std::lock_guard guard(table.lock);
    auto it = table.byName.find(Key(name));
    if (it == table.byName.end()) return std::nullopt;
    return it->second;
}
