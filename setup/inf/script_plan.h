#pragma once
// What one install section of a script will do, worked out and checked before anything is
// written: every name is a plain name, every folder a known destination, every source a plain
// file beside the script, and nothing already in place is a link.

#include <string>
#include <variant>
#include <vector>

#include "setup/inf/directories.h"
#include "setup/inf/ini_update.h"
#include "setup/inf/installer.h"

namespace zarvi::inf {

struct Destination {
    std::string root;                 // a folder of the directory table
    std::vector<std::string> subdirs; // plain names below it
    bool ownedRoot = false;
    long id = 0;         // the root's folder id
    std::string trusted; // the part of root that may be reached through links
    std::string path() const;
    bool operator==(const Destination&) const = default;
};

struct FileOp {
    Destination destination;
    std::string name;
    std::string source; // CopyFiles only: the full path beside the script
};

struct IniOp {
    Destination destination;
    std::string name;
    IniChange change;
};

struct Plan {
    std::vector<FileOp> deletions;
    std::vector<Destination> deletionFolders; // each once, for the clean-up of empty folders
    std::vector<FileOp> copies;
    std::vector<IniOp> iniChanges;
};

std::variant<Plan, InstallFailure> planSection(const std::string& scriptPath,
                                               const std::string& section, Scope scope,
                                               const Environment& environment);

} // namespace zarvi::inf
