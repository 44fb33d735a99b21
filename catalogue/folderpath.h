#pragma once
// Folder path rules of the browser: "/" separates, "/" alone is the root and keeps its slash,
// every other folder is written without a trailing slash.

#include <QString>

namespace zarvi::catalogue {

// Removes trailing slashes, except that the root stays "/".
QString withoutTrailingSlash(const QString& folder);
// folder + "/" + name, without doubling the root's slash.
QString childPath(const QString& folder, const QString& name);
// The path of `path` below `folder` (folder as written by withoutTrailingSlash).
QString pathBelow(const QString& folder, const QString& path);
// The folder one level up: "/music/rock" -> "/music", "/music" -> "/"; empty at the root or
// for a path without a slash.
QString parentFolder(const QString& folder);

} // namespace zarvi::catalogue
