#include "platform/shell/launch.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/glib/handles.h"
#include "platform/shell/local_name.h"
#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

namespace zarvi::shell {
namespace {

template <typename T> using GPtr = glib::GObjectPtr<T>;
using glib::GErrorPtr;

QString mimeTypeOf(const QString& file) {
    return QMimeDatabase().mimeTypeForFile(file).name();
}

struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};

// Whether the interpreter a script names on its "#!" line is there (and, for "env NAME", NAME
// on PATH); true for anything that is no script, or that cannot be read to tell.
bool interpreterPresent(const char* path, int depth) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return true;
    char head[256];
    const ssize_t n = ::read(fd, head, sizeof head - 1);
    ::close(fd);
    if (n < 2 || head[0] != '#' || head[1] != '!') return true;
    const std::string_view line(head + 2, size_t(n - 2));
    const std::string_view firstLine = line.substr(0, line.find('\n'));
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t start = 0;
    while (start < firstLine.size() && isBlank(firstLine[start]))
        ++start;
    size_t end = start;
    while (end < firstLine.size() && !isBlank(firstLine[end]))
        ++end;
    const std::string interpreter(firstLine.substr(start, end - start));
    if (interpreter.empty() || ::access(interpreter.c_str(), X_OK) != 0) return false;
    if (interpreter.size() >= 4 && interpreter.compare(interpreter.size() - 4, 4, "/env") == 0) {
        // The rest of the line: the first word that is no option is the program env starts.
        std::string_view rest = firstLine.substr(end);
        while (!rest.empty()) {
            while (!rest.empty() && isBlank(rest.front()))
                rest.remove_prefix(1);
            size_t wordEnd = 0;
            while (wordEnd < rest.size() && !isBlank(rest[wordEnd]))
                ++wordEnd;
            const std::string word(rest.substr(0, wordEnd));
            rest.remove_prefix(wordEnd);
            if (word.empty() || word.front() == '-' || word.find('=') != std::string::npos)
                continue;
            return std::unique_ptr<gchar, GFree>(g_find_program_in_path(word.c_str())) != nullptr;
        }
    }
    // An interpreter may be a script itself; the kernel follows a few such steps.
    return depth >= 4 || interpreterPresent(interpreter.c_str(), depth + 1);
}

// Whether the program of `info` can be started: found (on PATH, or at the path given),
// executable, and a script's interpreter present. GIO launches through a helper of its own,
// so a program that cannot start is otherwise reported as started.
bool canStart(GAppInfo* info) {
    const char* commandLine = g_app_info_get_commandline(info);
    gchar** argv = nullptr;
    // Without a command line to read (a D-Bus activated entry), GIO itself decides.
    if (!commandLine || !g_shell_parse_argv(commandLine, nullptr, &argv, nullptr)) return true;
    std::unique_ptr<gchar, GFree> program(argv[0] ? g_find_program_in_path(argv[0]) : nullptr);
    g_strfreev(argv);
    return program && interpreterPresent(program.get(), 0);
}

// Launches `info` on one local file; GIO spawns it detached and reaps it.
int launchOn(GAppInfo* info, const QString& file) {
    if (!info) return kNotFound;
    if (!canStart(info)) return kCannotStart;
    const QByteArray local = encodeLocalName(file);
    GPtr<GFile> gfile(g_file_new_for_path(local.constData()));
    GList files{gfile.get(), nullptr, nullptr};
    GError* raw = nullptr;
    const bool ok = g_app_info_launch(info, &files, nullptr, &raw);
    GErrorPtr error(raw);
    return ok ? kStarted : kCannotStart;
}

} // namespace

int startProgram(const QStringList& argv) {
    if (argv.isEmpty() || argv.first().isEmpty()) return kNotFound;
    QString program = argv.first();
    if (!program.contains('/')) program = QStandardPaths::findExecutable(program);
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) return kNotFound;

    std::vector<QByteArray> bytes;
    bytes.push_back(QFile::encodeName(program));
    for (qsizetype i = 1; i < argv.size(); ++i)
        bytes.push_back(argv.at(i).toLocal8Bit());
    std::vector<gchar*> args;
    for (QByteArray& b : bytes)
        args.push_back(b.data());
    args.push_back(nullptr);

    // Without G_SPAWN_DO_NOT_REAP_CHILD GLib reaps the child itself, so none stays a zombie;
    // descriptors above 2 are closed in the child.
    GError* raw = nullptr;
    const bool ok = g_spawn_async(nullptr, args.data(), nullptr, G_SPAWN_STDIN_FROM_DEV_NULL,
                                  nullptr, nullptr, nullptr, &raw);
    GErrorPtr error(raw);
    return ok ? kStarted : kCannotStart;
}

int launchDesktopFile(const QString& desktopFile, const QString& file) {
    if (!QFileInfo(desktopFile).isFile()) return kNotFound;
    const QByteArray path = QFile::encodeName(desktopFile);
    // NULL for unreadable or invalid entries and for every Type but Application.
    GPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(path.constData()));
    if (!info) return kCannotStart;
    return launchOn(G_APP_INFO(info.get()), file);
}

int openWithDefault(const QString& file) {
    const QByteArray type = mimeTypeOf(file).toUtf8();
    GPtr<GAppInfo> info(g_app_info_get_default_for_type(type.constData(), FALSE));
    if (!info) return kNoAssociation;
    return launchOn(info.get(), file);
}

QString defaultProgramName(const QString& file) {
    const QByteArray type = mimeTypeOf(file).toUtf8();
    GPtr<GAppInfo> info(g_app_info_get_default_for_type(type.constData(), FALSE));
    if (!info) return {};
    const char* executable = g_app_info_get_executable(info.get());
    return executable ? QFileInfo(QFile::decodeName(executable)).fileName() : QString();
}

QList<AppChoice> applicationsFor(const QString& file) {
    const QByteArray type = mimeTypeOf(file).toUtf8();
    QList<AppChoice> result;
    GPtr<GAppInfo> preferred(g_app_info_get_default_for_type(type.constData(), FALSE));
    GList* list = g_app_info_get_all_for_type(type.constData());
    for (GList* l = list; l; l = l->next) {
        auto* info = G_APP_INFO(l->data);
        if (!g_app_info_should_show(info)) continue;
        AppChoice choice;
        choice.id = QString::fromUtf8(g_app_info_get_id(info));
        choice.name = QString::fromUtf8(g_app_info_get_display_name(info));
        if (GIcon* icon = g_app_info_get_icon(info)) {
            gchar* text = g_icon_to_string(icon);
            choice.iconName = QString::fromUtf8(text);
            g_free(text);
        }
        if (preferred && g_app_info_equal(info, preferred.get()))
            result.prepend(choice);
        else
            result << choice;
    }
    g_list_free_full(list, g_object_unref);
    return result;
}

int launchApplication(const QString& id, const QString& file) {
    const QByteArray bytes = id.toUtf8();
    GPtr<GDesktopAppInfo> info(g_desktop_app_info_new(bytes.constData()));
    if (!info) return kNotFound;
    return launchOn(G_APP_INFO(info.get()), file);
}

int launchCommandLine(const QString& commandLine, const QString& file) {
    if (commandLine.trimmed().isEmpty()) return kNotFound;
    const QByteArray bytes = commandLine.toUtf8();
    GError* raw = nullptr;
    GPtr<GAppInfo> info(g_app_info_create_from_commandline(bytes.constData(), nullptr,
                                                           G_APP_INFO_CREATE_NONE, &raw));
    GErrorPtr error(raw);
    if (!info) return kCannotStart;
    return launchOn(info.get(), file);
}

int openUri(const QString& uri) {
    const QByteArray bytes = uri.toUtf8();
    GError* raw = nullptr;
    const bool ok = g_app_info_launch_default_for_uri(bytes.constData(), nullptr, &raw);
    GErrorPtr error(raw);
    if (ok) return kStarted;
    return raw && raw->domain == G_IO_ERROR && raw->code == G_IO_ERROR_NOT_SUPPORTED
               ? kNoAssociation
               : kCannotStart;
}

} // namespace zarvi::shell
