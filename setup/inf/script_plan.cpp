#include "setup/inf/script_plan.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "setup/inf/inf_file.h"
#include "setup/inf/safe_files.h"

namespace zarvi::inf {

namespace {

// Scripts written for Windows separate folders with "\".
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

class Planner {
public:
    Planner(const std::string& script, const InfFile& inf, const DirectoryTable& dirs)
        : script_(script), inf_(inf), dirs_(dirs) {}

    std::variant<Plan, InstallFailure> run(const InfSection& section) {
        for (const InfLine& line : section.lines) {
            if (!line.hasKey) return fail(line, "the line is no directive (\"Name = ...\")");
            std::optional<InstallFailure> f;
            if (equalsIgnoringCase(line.key, "CopyFiles"))
                f = copyFiles(line);
            else if (equalsIgnoringCase(line.key, "DelFiles"))
                f = delFiles(line);
            else if (equalsIgnoringCase(line.key, "UpdateInis"))
                f = updateInis(line);
            else
                return fail(line, "the directive " + line.key + " is not supported");
            if (f) return *f;
        }
        return plan_;
    }

private:
    InstallFailure fail(const InfLine& line, std::string reason) const {
        return {script_ + ", line " + std::to_string(line.number), std::move(reason), false};
    }
    InstallFailure fail(const FileError& e) const { return {e.file, e.reason, false}; }

    // The folder for a file-list section: its own [DestinationDirs] line, else DefaultDestDir.
    std::variant<Destination, InstallFailure> destinationFor(const std::string& list,
                                                             const InfLine& user) const {
        const InfLine* line = inf_.entry("DestinationDirs", list);
        if (!line) line = inf_.entry("DestinationDirs", "DefaultDestDir");
        if (!line) return fail(user, "[DestinationDirs] names no folder for " + list);
        if (line->fields.empty()) return fail(*line, "the folder id is missing");
        long id = 0;
        const std::string& idText = line->fields[0];
        const auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        if (ec != std::errc() || end != idText.data() + idText.size())
            return fail(*line, "\"" + idText + "\" is not a folder id");
        if (id == kSourceFolder) return fail(*line, "the script's own folder is no destination");
        const Directory* dir = dirs_.find(id);
        if (!dir) return fail(*line, "the folder id " + idText + " is not known");
        Destination d{dir->path, {}, dir->owned, id, dir->trusted};
        if (line->fields.size() > 1) {
            const std::string& sub = line->fields[1];
            if (!sub.empty() && (sub.front() == '/' || sub.front() == '\\'))
                return fail(*line, "the subfolder \"" + sub + "\" is absolute");
            for (const std::string& part : splitPath(sub)) {
                if (!isPlainName(part))
                    return fail(*line, "the subfolder \"" + sub + "\" leaves its folder");
                d.subdirs.push_back(part);
            }
        }
        return d;
    }

    std::optional<InstallFailure> checkName(const InfLine& line, const std::string& name,
                                            const char* what) const {
        if (name.empty()) return fail(line, std::string("the ") + what + " is empty");
        if (name.front() == '/' || (name.size() > 1 && name[1] == ':'))
            return fail(line, std::string("the ") + what + " \"" + name +
                                  "\" is an absolute path; only plain names are allowed");
        if (!isPlainName(name))
            return fail(line, std::string("the ") + what + " \"" + name +
                                  "\" leaves its folder; only plain names are allowed");
        return std::nullopt;
    }

    std::optional<InstallFailure> checkInPlace(const Destination& d,
                                               const std::string& name) const {
        Fd folder;
        if (auto e = openFolder(d.trusted, d.root, d.subdirs, false, folder)) return fail(*e);
        if (folder)
            if (auto e = checkReplaceable(folder.get(), d.path(), name)) return fail(*e);
        return std::nullopt;
    }

    std::optional<InstallFailure> addCopy(const InfLine& line, const Destination& d,
                                          const std::string& name, const std::string& sourceName) {
        if (auto f = checkName(line, name, "file name")) return f;
        if (auto f = checkName(line, sourceName, "source name")) return f;
        const std::string source =
            (dirs_.sourceFolder == "/" ? "" : dirs_.sourceFolder) + "/" + sourceName;
        Fd in;
        unsigned mode = 0;
        if (auto e = openSource(source, in, mode)) return fail(*e);
        if (auto f = checkInPlace(d, name)) return f;
        plan_.copies.push_back({d, name, source});
        return std::nullopt;
    }

    const InfSection* listSection(const InfLine& line, const std::string& name,
                                  std::optional<InstallFailure>& f) const {
        const InfSection* list = inf_.section(name);
        if (!list) f = fail(line, "the section [" + name + "] is missing");
        return list;
    }

    std::optional<InstallFailure> checkFlags(const InfLine& line, size_t index) const {
        if (line.fields.size() > index && !line.fields[index].empty() && line.fields[index] != "0")
            return fail(line, "the flags \"" + line.fields[index] + "\" are not supported");
        return std::nullopt;
    }

    std::optional<InstallFailure> copyFiles(const InfLine& line) {
        for (const std::string& field : line.fields) {
            if (field.empty()) continue;
            if (field.front() == '@') {
                auto d = destinationFor("DefaultDestDir", line);
                if (auto* f = std::get_if<InstallFailure>(&d)) return *f;
                const std::string name = field.substr(1);
                if (auto f = addCopy(line, std::get<Destination>(d), name, name)) return f;
                continue;
            }
            std::optional<InstallFailure> f;
            const InfSection* list = listSection(line, field, f);
            if (!list) return f;
            auto d = destinationFor(field, line);
            if (auto* df = std::get_if<InstallFailure>(&d)) return *df;
            for (const InfLine& entry : list->lines) {
                if (entry.hasKey || entry.fields.empty())
                    return fail(entry, "a file list holds file names, not \"Name = ...\"");
                if (auto ff = checkFlags(entry, 3)) return ff;
                const std::string& name = entry.fields[0];
                const std::string source =
                    entry.fields.size() > 1 && !entry.fields[1].empty() ? entry.fields[1] : name;
                if (auto ff = addCopy(entry, std::get<Destination>(d), name, source)) return ff;
            }
        }
        return std::nullopt;
    }

    std::optional<InstallFailure> delFiles(const InfLine& line) {
        for (const std::string& field : line.fields) {
            if (field.empty()) continue;
            std::optional<InstallFailure> f;
            const InfSection* list = listSection(line, field, f);
            if (!list) return f;
            auto d = destinationFor(field, line);
            if (auto* df = std::get_if<InstallFailure>(&d)) return *df;
            const Destination& dest = std::get<Destination>(d);
            for (const InfLine& entry : list->lines) {
                if (entry.hasKey || entry.fields.empty())
                    return fail(entry, "a file list holds file names, not \"Name = ...\"");
                if (auto ff = checkFlags(entry, 3)) return ff;
                if (auto ff = checkName(entry, entry.fields[0], "file name")) return ff;
                if (auto ff = checkInPlace(dest, entry.fields[0])) return ff;
                plan_.deletions.push_back({dest, entry.fields[0], {}});
            }
            if (std::find(plan_.deletionFolders.begin(), plan_.deletionFolders.end(), dest) ==
                plan_.deletionFolders.end())
                plan_.deletionFolders.push_back(dest);
        }
        return std::nullopt;
    }

    // "%32769%\zarvi.desktop": the file must lie below one of the destination folders.
    std::optional<InstallFailure> iniTarget(const InfLine& line, const std::string& file,
                                            IniOp& op) const {
        std::string path = file;
        std::replace(path.begin(), path.end(), '\\', '/');
        const Directory* best = nullptr;
        for (const Directory& d : dirs_.destinations)
            if (path.size() > d.path.size() + 1 && path.compare(0, d.path.size(), d.path) == 0 &&
                path[d.path.size()] == '/' && (!best || d.path.size() > best->path.size()))
                best = &d;
        if (!best)
            return fail(line,
                        "the INI file \"" + file +
                            "\" does not start with the id of an install folder (%32773%...)");
        std::vector<std::string> parts =
            splitPath(std::string_view(path).substr(best->path.size()));
        for (const std::string& part : parts)
            if (!isPlainName(part))
                return fail(line, "the INI file \"" + file + "\" leaves its folder");
        op.name = parts.back();
        parts.pop_back();
        op.destination = {best->path, parts, best->owned, best->id, best->trusted};
        return std::nullopt;
    }

    static bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != s.npos; }

    std::optional<InstallFailure> updateInis(const InfLine& line) {
        for (const std::string& field : line.fields) {
            if (field.empty()) continue;
            std::optional<InstallFailure> f;
            const InfSection* list = listSection(line, field, f);
            if (!list) return f;
            for (const InfLine& entry : list->lines) {
                if (entry.hasKey || entry.fields.size() < 2)
                    return fail(entry, "an INI change reads: file, section, old entry, new entry");
                if (auto ff = checkFlags(entry, 4)) return ff;
                IniOp op;
                if (auto ff = iniTarget(entry, entry.fields[0], op)) return ff;
                op.change.section = entry.fields[1];
                if (op.change.section.empty() || hasLineBreak(op.change.section) ||
                    op.change.section.find(']') != std::string::npos)
                    return fail(entry,
                                "the INI section name \"" + op.change.section + "\" is unusable");
                if (entry.fields.size() > 2 && !entry.fields[2].empty()) {
                    const std::string& old = entry.fields[2];
                    op.change.oldKey = old.substr(0, old.find('='));
                }
                if (entry.fields.size() > 3 && !entry.fields[3].empty()) {
                    const std::string& entryText = entry.fields[3];
                    const size_t eq = entryText.find('=');
                    if (eq == std::string::npos || eq == 0)
                        return fail(entry,
                                    "the new INI entry \"" + entryText + "\" is no key=value");
                    op.change.newEntry = {entryText.substr(0, eq), entryText.substr(eq + 1)};
                }
                if (!op.change.oldKey && !op.change.newEntry)
                    return fail(entry, "the INI change has neither an old nor a new entry");
                if ((op.change.newEntry && (hasLineBreak(op.change.newEntry->first) ||
                                            hasLineBreak(op.change.newEntry->second))) ||
                    (op.change.oldKey && hasLineBreak(*op.change.oldKey)))
                    return fail(entry, "an INI entry holds a line break");
                if (auto ff = checkInPlace(op.destination, op.name)) return ff;
                plan_.iniChanges.push_back(std::move(op));
            }
        }
        return std::nullopt;
    }

    const std::string& script_;
    const InfFile& inf_;
    const DirectoryTable& dirs_;
    Plan plan_;
};

bool knownSignature(const InfFile& inf) {
    const InfLine* line = inf.entry("Version", "Signature");
    if (!line || line->fields.empty()) return false;
    for (const char* s : {"$Windows NT$", "$Chicago$", "$Windows 95$"})
        if (equalsIgnoringCase(line->fields[0], s)) return true;
    return false;
}

} // namespace

std::string Destination::path() const {
    std::string p = root;
    for (const std::string& part : subdirs)
        p += (p == "/" ? "" : "/") + part;
    return p;
}

std::variant<Plan, InstallFailure> planSection(const std::string& scriptPath,
                                               const std::string& section, Scope scope,
                                               const Environment& environment) {
    std::ifstream file(scriptPath, std::ios::binary);
    if (!file)
        return InstallFailure{scriptPath, "cannot read it: " + std::string(std::strerror(errno))};
    std::ostringstream text;
    text << file.rdbuf();

    const size_t slash = scriptPath.rfind('/');
    std::string folder = slash == std::string::npos ? "." : scriptPath.substr(0, slash);
    if (folder.empty()) folder = "/";
    std::string error;
    const std::optional<DirectoryTable> dirs = directoryTable(scope, environment, folder, &error);
    if (!dirs) return InstallFailure{scriptPath, error};

    auto parsed = InfFile::parse(text.str(), [&](long id) { return dirs->resolve(id); });
    if (auto* e = std::get_if<InfError>(&parsed))
        return InstallFailure{
            e->line ? scriptPath + ", line " + std::to_string(e->line) : scriptPath, e->message};
    const InfFile& inf = std::get<InfFile>(parsed);
    if (!knownSignature(inf))
        return InstallFailure{scriptPath, "it has no [Version] Signature of an INF script"};
    const InfSection* target = inf.section(section);
    if (!target) return InstallFailure{scriptPath, "it has no section [" + section + "]"};
    return Planner(scriptPath, inf, *dirs).run(*target);
}

} // namespace zarvi::inf
