#pragma once
// The program's own modules: shared objects that it opens on their first use rather than at its
// start, so that a start that needs none of them loads none of their libraries. A module lies
// beside the executable (the build folder, the unpacked release folder) or in the installed
// program's library folder beside its `bin`: `lib/ARCH/zarvi` (the package's
// /usr/lib/x86_64-linux-gnu/zarvi) or `lib/zarvi` (~/.local/lib/zarvi). It stays loaded for the
// rest of the process.

#include <string>
#include <string_view>
#include <vector>

namespace zarvi::modules {

// The folders searched, in order, for a program in `programFolder` (an absolute path).
std::vector<std::string> moduleFolders(const std::string& programFolder);

// Opens `fileName` from the first of `folders` that holds it and returns its symbol `entry`;
// nullptr with the reason in `error` (no folder holds it, it does not load, it lacks `entry`).
void* loadModuleEntry(const std::vector<std::string>& folders, const std::string& fileName,
                      const char* entry, std::string& error);

// The same in the folders of the running executable.
void* loadModuleEntry(const std::string& fileName, const char* entry, std::string& error);

// The table of entry points that the module's `entry` function gives, when the module is of this
// version of Zarvi and its table of this layout (a `version` text and the table's `size` lead
// it); nullptr with the reason in `error` otherwise.
template <typename Table>
const Table* loadModuleTable(const std::string& fileName, const char* entry, std::string& error) {
    auto* function = reinterpret_cast<const Table* (*)()>(loadModuleEntry(fileName, entry, error));
    const Table* table = function ? function() : nullptr;
    if (table &&
        (table->size != sizeof(Table) || std::string_view(table->version) != ZARVI_VERSION)) {
        error = fileName + " is of Zarvi " + table->version + ", not of " + ZARVI_VERSION;
        return nullptr;
    }
    return table;
}

} // namespace zarvi::modules
