#pragma once
// The folder ids a script names in [DestinationDirs] and as %id% in its fields, and the Linux
// folders they stand for. A user install writes below the user's home, a system install (as
// root) below /usr/local; docs/setup.md has the table.

#include <optional>
#include <string>
#include <vector>

namespace zarvi::inf {

enum DirectoryId : long {
    kSourceFolder = 1,       // the script's own folder (sources; never a destination)
    kPrograms = 32768,       // ~/.local/bin               /usr/local/bin
    kDesktopEntries = 32769, // ~/.local/share/applications
    kAppIcons = 32770,       // ~/.local/share/icons/hicolor/scalable/apps
    kOwnFolder = 32771,      // ~/.local/share/Zarvi (the program's own folder, Send To inside)
    kMetainfo = 32772,       // ~/.local/share/metainfo
    kSettings = 32773,       // ~/.config/Zarvi (the installing user's settings, in both scopes)
    kDataFolder = 32774,     // ~/.local/share (icons, manual pages and completions below it)
    kModules = 32775,        // ~/.local/lib/zarvi         /usr/local/lib/zarvi (modules)
};

enum class Scope { User, System };

struct Directory {
    long id = 0;
    std::string path;   // absolute, no trailing slash
    bool owned = false; // uninstall removes it once it is left empty
    // The part of `path` that may be reached through links: the home, an XDG folder as set,
    // /usr/local. Every folder below it is opened without following one, since whoever owns
    // the home could plant a link there that a root install would write through.
    std::string trusted;
};

struct DirectoryTable {
    std::string sourceFolder;
    std::vector<Directory> destinations;
    const Directory* find(long id) const;
    std::optional<std::string> resolve(long id) const; // for %id% in fields
};

struct Environment {
    std::string home, dataHome, configHome; // values of HOME, XDG_DATA_HOME, XDG_CONFIG_HOME
};

// ZARVI_INSTALL_SCOPE ("user" or "system") when set, else System for root and User otherwise.
Scope scopeFromEnvironment();
Environment environmentFromProcess();

// nullopt (and `error`) when a user install has no absolute HOME to write into.
std::optional<DirectoryTable> directoryTable(Scope scope, const Environment& environment,
                                             const std::string& sourceFolder, std::string* error);

} // namespace zarvi::inf
