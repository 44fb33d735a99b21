#include "platform/modules/module_library.h"

#include "platform/launch/launch.h"
#include <dlfcn.h>
#include <unistd.h>

namespace zarvi::modules {

std::vector<std::string> moduleFolders(const std::string& programFolder) {
    const std::size_t slash = programFolder.rfind('/');
    const std::string top =
        slash == std::string::npos ? std::string(".") : programFolder.substr(0, slash ? slash : 1);
    std::vector<std::string> folders{programFolder};
    if (*ZARVI_LIBRARY_ARCHITECTURE)
        folders.push_back(top + "/lib/" ZARVI_LIBRARY_ARCHITECTURE "/zarvi");
    folders.push_back(top + "/lib/zarvi");
    return folders;
}

void* loadModuleEntry(const std::vector<std::string>& folders, const std::string& fileName,
                      const char* entry, std::string& error) {
    for (const std::string& folder : folders) {
        const std::string path = folder + '/' + fileName;
        if (::access(path.c_str(), F_OK) != 0) continue;
        // Bound now, so that a module missing a library fails here and not at some later call.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            error = why ? why : path + ": cannot be loaded";
            return nullptr;
        }
        if (void* symbol = ::dlsym(handle, entry)) return symbol;
        error = path + " has no " + entry;
        return nullptr;
    }
    error = fileName + " is in none of";
    for (const std::string& folder : folders)
        error += ' ' + folder;
    return nullptr;
}

void* loadModuleEntry(const std::string& fileName, const char* entry, std::string& error) {
    const std::string folder = launch::ownFolder();
    if (folder.empty()) {
        error = "the program's own path is unknown, so " + fileName + " cannot be found";
        return nullptr;
    }
    return loadModuleEntry(moduleFolders(folder), fileName, entry, error);
}

} // namespace zarvi::modules
