#pragma once
// File work below a destination folder that never leaves it: every folder below the root is
// opened without following links, every file is written under a temporary name in its folder
// and renamed into place, so a failure leaves the old file or none, never half a file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/fd.h"

namespace zarvi::inf {

using posix::Fd;

// What went wrong, for the error box: the file concerned and the reason in words.
struct FileError {
    std::string file;
    std::string reason;
};

// True when `name` is one plain file or folder name: not empty, not "." or "..", and without
// "/" or "\" (a script written for Windows separates folders with "\").
bool isPlainName(std::string_view name);

// Opens root/sub/dirs. With `create`, missing folders are made (mode 0755 less the umask);
// without it, a missing folder gives an empty Fd and no error. `trusted`, root itself or a
// folder above it, may be reached through links; every folder below it, those of root and of
// `subdirs`, is opened from its parent without following one, and a link there is refused.
std::optional<FileError> openFolder(const std::string& trusted, const std::string& root,
                                    const std::vector<std::string>& subdirs, bool create, Fd& out);

// Checks that `name` in `folder` is absent or a plain file (not a link, not a folder).
std::optional<FileError> checkReplaceable(int folder, const std::string& folderPath,
                                          const std::string& name);

// Opens a source file for reading, refusing links and anything but a plain file.
std::optional<FileError> openSource(const std::string& path, Fd& out, unsigned& mode);

// Writes `name` in `folder` from `source` (a readable fd, read to its end) or from `bytes`,
// with permission bits `mode`, through a temporary file and a rename.
std::optional<FileError> writeReplacing(int folder, const std::string& folderPath,
                                        const std::string& name, int source, std::string_view bytes,
                                        unsigned mode);

// Reads `name` in `folder` whole; an absent file reads as empty with `exists` false.
std::optional<FileError> readWhole(int folder, const std::string& folderPath,
                                   const std::string& name, std::string& out, bool& exists,
                                   unsigned& mode);

// Removes `name` from `folder`; an absent file is no error, a link or folder is refused.
std::optional<FileError> removeFile(int folder, const std::string& folderPath,
                                    const std::string& name, bool& removed);

} // namespace zarvi::inf
