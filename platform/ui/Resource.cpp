/*
 * Keeps three tables that lead from a number to a dialog template, a menu template or a string,
 * filled by the Register functions and read by the lookups. One mutex guards them all and is held
 * throughout each call. The tables store pointers and views, not copies, so whatever is registered
 * must outlive its last lookup.
 */
#include "platform/ui/Resource.h"

#include <map>
#include <mutex>

namespace {
// Function-local so that registrations from other files' static objects
// find the tables constructed, whatever the order of initialisation.
struct Tables {
    std::mutex mutex;
    std::map<int, const DialogTemplate*> dialogs;
    std::map<int, const MenuTemplate*> menus;
    std::map<int, std::u16string_view> strings;  // views of static texts
};
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

void RegisterDialog(const DialogTemplate& t) {
    std::lock_guard lock(T().mutex);
    T().dialogs[t.id] = &t;
}

void RegisterMenu(const MenuTemplate& t) {
    std::lock_guard lock(T().mutex);
    T().menus[t.id] = &t;
}

void RegisterStrings(std::initializer_list<StringEntry> entries) {
    std::lock_guard lock(T().mutex);
    // Assigning through [] lets a later entry replace an earlier one of the same id, even within
    // one list.
    for (const StringEntry& e : entries) T().strings[e.id] = e.text;
}

const DialogTemplate* FindDialogTemplate(int id) {
    std::lock_guard lock(T().mutex);
    auto it = T().dialogs.find(id);
    return it == T().dialogs.end() ? nullptr : it->second;
}

std::vector<int> DialogTemplateIds() {
    std::lock_guard lock(T().mutex);
    std::vector<int> ids;
    for (const auto& [id, t] : T().dialogs) ids.push_back(id);
    return ids;
}

const MenuTemplate* FindMenuTemplate(int id) {
    std::lock_guard lock(T().mutex);
    auto it = T().menus.find(id);
    return it == T().menus.end() ? nullptr : it->second;
}

std::u16string_view ResourceString(int id) {
    std::lock_guard lock(T().mutex);
    auto it = T().strings.find(id);
    if (it == T().strings.end()) return {};
    return it->second;
}
