/*
 * Keeps one map from class name to class information for the whole program, with names compared
 * ignoring ASCII letter case. Registration fills the map, GetClass reads it, and FindClass turns a
 * failed GetClass into EClassNotFound.
 */
#include "core/ClassRegistry.h"

#include <algorithm>
#include <map>

namespace vcl {

namespace {
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
            return lower(x) < lower(y);
        });
    }
};
// A function-local static exists before its first use, so a static TClassRegistration in any file
// can register into it during static initialisation.
std::map<std::string, const TClassInfo*, CaseLess>& Registry() {
    static std::map<std::string, const TClassInfo*, CaseLess> registry;
    return registry;
}
} // namespace

// A class registered under a name that is already taken, in any case, replaces the earlier entry.
void RegisterClass(const TClassInfo& cls) { Registry()[cls.Name] = &cls; }

void RegisterClasses(std::initializer_list<const TClassInfo*> classes) {
    for (const TClassInfo* c : classes) RegisterClass(*c);
}

void UnRegisterClass(const TClassInfo& cls) {
    auto it = Registry().find(cls.Name);
    // Erases the entry only while it still refers to this class, so unregistering a class that was
    // replaced leaves its replacement registered.
    if (it != Registry().end() && it->second == &cls) Registry().erase(it);
}

TClass GetClass(std::string_view name) {
    auto it = Registry().find(std::string(name));
    return it == Registry().end() ? nullptr : it->second;
}

TClass FindClass(std::string_view name) {
    if (TClass c = GetClass(name)) return c;
    throw EClassNotFound("Class " + std::string(name) + " not found");
}

std::vector<TClass> RegisteredClasses() {
    std::vector<TClass> out;
    for (auto& [name, cls] : Registry()) out.push_back(cls);
    return out;
}

} // namespace vcl
