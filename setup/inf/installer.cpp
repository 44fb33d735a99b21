#include "setup/inf/installer.h"

#include <algorithm>
#include <cerrno>

#include "setup/inf/desktop_cache.h"
#include "setup/inf/inf_file.h"
#include "setup/inf/ini_update.h"
#include "setup/inf/safe_files.h"
#include "setup/inf/script_plan.h"
#include <fcntl.h>
#include <unistd.h>

namespace zarvi::inf {

namespace {

InstallFailure failure(const FileError& e, bool changed) {
    return {e.file, e.reason, changed};
}

// After DelFiles, the folders below a destination's root that are left empty go, and so does
// an owned root: the user's own files in them (Send To launchers, say) keep them.
void removeEmptyFolders(const Destination& d) {
    for (size_t depth = d.subdirs.size(); depth > 0; --depth) {
        Fd parent;
        const std::vector<std::string> above(d.subdirs.begin(),
                                             d.subdirs.begin() + static_cast<long>(depth) - 1);
        if (openFolder(d.trusted, d.root, above, false, parent) || !parent) return;
        if (::unlinkat(parent.get(), d.subdirs[depth - 1].c_str(), AT_REMOVEDIR) != 0) return;
    }
    if (!d.ownedRoot || d.root == d.trusted) return;
    // From its parent, opened as every folder is: never through a link planted above it.
    const size_t slash = d.root.rfind('/');
    const std::string parentPath = slash == 0 ? "/" : d.root.substr(0, slash);
    Fd parent;
    if (parentPath.size() < d.trusted.size() ||
        openFolder(d.trusted, parentPath, {}, false, parent) || !parent)
        return;
    ::unlinkat(parent.get(), d.root.c_str() + slash + 1, AT_REMOVEDIR);
}

// Folders of desktop entries whose files this section changed, each once.
void noteDesktopFolder(const Destination& d, std::vector<std::string>& folders) {
    if (d.id != kDesktopEntries) return;
    if (std::find(folders.begin(), folders.end(), d.path()) == folders.end())
        folders.push_back(d.path());
}

void refreshDesktopCaches(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders)
        if (::access(folder.c_str(), F_OK) == 0) refreshDesktopCache(folder);
}

} // namespace

std::variant<InstallSummary, InstallFailure> runInstallSection(const std::string& scriptPath,
                                                               const std::string& section,
                                                               Scope scope,
                                                               const Environment& environment) {
    std::variant<Plan, InstallFailure> planned =
        planSection(scriptPath, section, scope, environment);
    if (auto* f = std::get_if<InstallFailure>(&planned)) return *f;
    const Plan& plan = std::get<Plan>(planned);

    InstallSummary summary;
    bool changed = false;
    // Refreshed however the section ends: a failure halfway may have changed entries too.
    std::vector<std::string> desktopFolders;
    struct RefreshAtEnd {
        const std::vector<std::string>& folders;
        ~RefreshAtEnd() { refreshDesktopCaches(folders); }
    } refreshAtEnd{desktopFolders};
    for (const FileOp& op : plan.deletions) {
        Fd folder;
        if (auto e = openFolder(op.destination.trusted, op.destination.root, op.destination.subdirs,
                                false, folder))
            return failure(*e, changed);
        if (!folder) continue;
        bool removed = false;
        if (auto e = removeFile(folder.get(), op.destination.path(), op.name, removed))
            return failure(*e, changed);
        if (removed) {
            ++summary.removed;
            changed = true;
            noteDesktopFolder(op.destination, desktopFolders);
        }
    }
    for (const Destination& d : plan.deletionFolders)
        removeEmptyFolders(d);

    for (const FileOp& op : plan.copies) {
        Fd source;
        unsigned mode = 0644;
        if (auto e = openSource(op.source, source, mode)) return failure(*e, changed);
        Fd folder;
        if (auto e = openFolder(op.destination.trusted, op.destination.root, op.destination.subdirs,
                                true, folder))
            return failure(*e, changed);
        if (auto e = writeReplacing(folder.get(), op.destination.path(), op.name, source.get(), {},
                                    mode))
            return failure(*e, changed);
        ++summary.copied;
        changed = true;
        noteDesktopFolder(op.destination, desktopFolders);
    }

    for (const IniOp& op : plan.iniChanges) {
        Fd folder;
        if (auto e = openFolder(op.destination.trusted, op.destination.root, op.destination.subdirs,
                                true, folder))
            return failure(*e, changed);
        std::string text;
        bool exists = false;
        unsigned mode = 0644;
        if (auto e = readWhole(folder.get(), op.destination.path(), op.name, text, exists, mode))
            return failure(*e, changed);
        const std::string updated = applyIniChange(text, op.change);
        if (updated == text || (!exists && !op.change.newEntry)) continue;
        if (auto e = writeReplacing(folder.get(), op.destination.path(), op.name, -1, updated,
                                    exists ? mode : 0644))
            return failure(*e, changed);
        ++summary.iniChanges;
        changed = true;
        noteDesktopFolder(op.destination, desktopFolders);
    }
    return summary;
}

} // namespace zarvi::inf
