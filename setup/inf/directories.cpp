#include "setup/inf/directories.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace zarvi::inf {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

const Directory* DirectoryTable::find(long id) const {
    for (const Directory& d : destinations)
        if (d.id == id) return &d;
    return nullptr;
}

std::optional<std::string> DirectoryTable::resolve(long id) const {
    if (id == kSourceFolder) return sourceFolder;
    if (const Directory* d = find(id)) return d->path;
    return std::nullopt;
}

Scope scopeFromEnvironment() {
    const std::string wanted = env("ZARVI_INSTALL_SCOPE");
    if (wanted == "user") return Scope::User;
    if (wanted == "system") return Scope::System;
    return ::geteuid() == 0 ? Scope::System : Scope::User;
}

Environment environmentFromProcess() {
    return {env("HOME"), env("XDG_DATA_HOME"), env("XDG_CONFIG_HOME")};
}

std::optional<DirectoryTable> directoryTable(Scope scope, const Environment& environment,
                                             const std::string& sourceFolder, std::string* error) {
    const std::string home = withoutTrailingSlashes(environment.home);
    const bool homeUsable = !home.empty() && home.front() == '/';
    // XDG folders count only when absolute, as the base directory rules say.
    auto isSet = [](const std::string& value) { return !value.empty() && value.front() == '/'; };
    auto xdg = [&](const std::string& value, const char* fallback) {
        if (isSet(value)) return withoutTrailingSlashes(value);
        return home + fallback;
    };
    auto xdgBase = [&](const std::string& value) {
        return isSet(value) ? withoutTrailingSlashes(value) : home;
    };
    if (scope == Scope::User && !homeUsable) {
        if (error) *error = "HOME is not set to an absolute folder";
        return std::nullopt;
    }

    DirectoryTable table;
    table.sourceFolder = sourceFolder;
    std::string bin, lib, share, binBase, shareBase;
    if (scope == Scope::System) {
        bin = "/usr/local/bin";
        lib = "/usr/local/lib";
        share = "/usr/local/share";
        binBase = shareBase = "/usr/local";
    } else {
        bin = home + "/.local/bin";
        lib = home + "/.local/lib";
        binBase = home;
        share = xdg(environment.dataHome, "/.local/share");
        shareBase = xdgBase(environment.dataHome);
    }
    table.destinations = {
        {kPrograms, bin, false, binBase},
        {kDesktopEntries, share + "/applications", false, shareBase},
        {kAppIcons, share + "/icons/hicolor/scalable/apps", false, shareBase},
        {kOwnFolder, share + "/Zarvi", true, shareBase},
        {kMetainfo, share + "/metainfo", false, shareBase},
        {kDataFolder, share, false, shareBase},
        {kModules, lib + "/zarvi", true, binBase},
    };
    // The settings folder needs a home or an absolute XDG_CONFIG_HOME; a system install
    // without either simply has no such id.
    if (homeUsable || isSet(environment.configHome))
        table.destinations.push_back({kSettings, xdg(environment.configHome, "/.config") + "/Zarvi",
                                      false, xdgBase(environment.configHome)});
    return table;
}

} // namespace zarvi::inf
