#include "platform/shell/folder_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

#include <glib.h>

#include "platform/glib/handles.h"
#include "platform/shell/folder_default.h"
#include "platform/shell/thunar_action.h"
#include "platform/shell/xdg_dirs.h"

namespace zarvi::shell {
namespace {

constexpr const char* kGroup = "Desktop Entry";
// The folder default this entry pinned, so that removing the entry removes only that pin.
constexpr const char* kPinnedKey = "X-Zarvi-Pinned-Default";

using KeyFile = glib::GKeyFilePtr;

QString applicationsFolder() {
    return xdgDataHome() + "/applications";
}

// The pin recorded in the entry now on disk, empty when there is none (or no entry).
QString recordedPin() {
    KeyFile file(g_key_file_new());
    const QByteArray path = QFile::encodeName(folderEntryPath());
    if (!g_key_file_load_from_file(file.get(), path.constData(), G_KEY_FILE_NONE, nullptr))
        return {};
    gchar* value = g_key_file_get_string(file.get(), kGroup, kPinnedKey, nullptr);
    const QString pin = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return pin;
}

// `claimFolders`: whether the entry names folders as its type. Where no other application
// opens folders there is no default to pin, and an entry that claimed them would become what
// opens every folder; it then claims nothing and the file managers' own folder actions lead
// to it.
bool writeEntry(const QString& exec, const QString& pin, bool claimFolders) {
    KeyFile file(g_key_file_new());
    auto set = [&](const char* key, const QString& value) {
        g_key_file_set_string(file.get(), kGroup, key, value.toUtf8().constData());
    };
    set("Type", "Application");
    set("Name", "Browse with Zarvi");
    set("Comment", "List and play the media files of this folder with Zarvi");
    set("Icon", "zarvi");
    set("Exec", exec);
    set("Terminal", "false");
    if (claimFolders) set("MimeType", QString::fromLatin1(kFolderType) + ';');
    // Listed in the Open With menus of folders, not among the programs of the desktop menu.
    set("NoDisplay", "true");
    if (!pin.isEmpty()) set(kPinnedKey, pin);
    if (!QDir().mkpath(applicationsFolder())) return false;
    GError* error = nullptr;
    const QByteArray path = QFile::encodeName(folderEntryPath());
    if (!g_key_file_save_to_file(file.get(), path.constData(), &error)) {
        g_error_free(error);
        return false;
    }
    return true;
}

// GIO and the file managers find the applications of a type through mimeinfo.cache.
void refreshMimeCache() {
    const QString tool = QStandardPaths::findExecutable("update-desktop-database");
    if (tool.isEmpty()) return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(tool, {applicationsFolder()});
    if (process.waitForStarted(5000) && !process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

} // namespace

QString folderEntryPath() {
    return applicationsFolder() + '/' + QString::fromLatin1(kFolderEntryId);
}

QString folderEntryExec(const QString& program) {
    // "=" is not allowed in the program's path; GIO finds no program whose path holds "%%",
    // the written form of "%", and so would not offer the entry at all.
    if (!QDir::isAbsolutePath(program) || program.contains('=') || program.contains('%') ||
        program.contains('\n') || program.contains('\r'))
        return {};
    QString quoted = "\"";
    for (const QChar c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\" %f";
}

bool folderEntryInstalled() {
    return QFileInfo(folderEntryPath()).isFile();
}

bool installFolderEntry(const QString& program) {
    const QString exec = folderEntryExec(program);
    if (exec.isEmpty()) return false;
    // Written again, the entry keeps the pin of its first write while the user's file holds it.
    QString pin = recordedPin();
    bool pinnedNow = false;
    bool claimFolders = true;
    if (userFolderDefault().isEmpty()) {
        const QString current = currentFolderDefault(QString::fromLatin1(kFolderEntryId));
        claimFolders = !current.isEmpty();
        if (!current.isEmpty()) {
            const PinResult result = pinFolderDefault(current);
            if (result == PinResult::Failed) return false;
            if (result == PinResult::Pinned) {
                pin = current;
                pinnedNow = true;
            }
        }
    }
    if (!writeEntry(exec, pin, claimFolders)) {
        if (pinnedNow) unpinFolderDefault(pin);
        return false;
    }
    refreshMimeCache();
    addThunarAction(program); // an extra for Thunar: the entry alone does the job elsewhere
    return true;
}

bool removeFolderEntry() {
    removeThunarAction();
    if (!QFileInfo::exists(folderEntryPath())) return true;
    const QString pin = recordedPin();
    if (!QFile::remove(folderEntryPath())) return false;
    unpinFolderDefault(pin);
    refreshMimeCache();
    return true;
}

} // namespace zarvi::shell
