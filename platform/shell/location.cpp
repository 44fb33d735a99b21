#include "platform/shell/location.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <utility>

#include "platform/glib/handles.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"
#include "platform/shell/mount_operation.h"
#include <dirent.h>
#include <gio/gio.h>

namespace zarvi::shell {

namespace {

using glib::GCharPtr;
using glib::GErrorPtr;
using glib::GObjectPtr;

QString fromUtf8(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

constexpr char kAskingKey[] = "zarvi-asking";
constexpr int kFuseBridgeWaitMs = 3000;
constexpr int kFuseBridgePollMs = 50;

struct Asking {
    QString location;
    MountAskers askers;
    std::function<void()> asking;
    std::function<void()> answered;
    int asked = 0;
    bool cancelled = false; // the user cancelled a question

    // Runs one question to the user, with the deadline paused meanwhile.
    template <typename Ask> auto ask(Ask&& question) {
        if (asking) asking();
        auto answer = question();
        if (answered) answered();
        return answer;
    }
};

void askPassword(GMountOperation* op, const char* message, const char* defaultUser,
                 const char* defaultDomain, GAskPasswordFlags flags, gpointer data) {
    auto* asking = static_cast<Asking*>(data);
    PasswordRequest request;
    request.location = asking->location;
    request.message = fromUtf8(message);
    request.user = fromUtf8(defaultUser);
    request.domain = fromUtf8(defaultDomain);
    request.needsUser = flags & G_ASK_PASSWORD_NEED_USERNAME;
    request.needsDomain = flags & G_ASK_PASSWORD_NEED_DOMAIN;
    request.canRemember = flags & G_ASK_PASSWORD_SAVING_SUPPORTED;
    request.canBeAnonymous = flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED;
    // A backend asks again only when the answer before was refused.
    request.again = asking->asked++ > 0;
    const PasswordAsker& asker = asking->askers.password;
    const std::optional<Credentials> answer =
        asker ? asking->ask([&] { return asker(request); }) : std::nullopt;
    if (!answer) {
        asking->cancelled = asker != nullptr;
        g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    const bool anonymous = answer->anonymous && request.canBeAnonymous;
    g_mount_operation_set_anonymous(op, anonymous);
    if (!anonymous) {
        if (request.needsUser)
            g_mount_operation_set_username(op, answer->user.toUtf8().constData());
        if (request.needsDomain)
            g_mount_operation_set_domain(op, answer->domain.toUtf8().constData());
        g_mount_operation_set_password(op, answer->password.toUtf8().constData());
    }
    g_mount_operation_set_password_save(op, !anonymous && answer->remember && request.canRemember
                                                ? G_PASSWORD_SAVE_PERMANENTLY
                                                : G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(op, G_MOUNT_OPERATION_HANDLED);
}

void askQuestion(GMountOperation* op, const char* message, GStrv choices, gpointer data) {
    auto* asking = static_cast<Asking*>(data);
    QuestionRequest request;
    request.location = asking->location;
    request.message = fromUtf8(message);
    for (char** choice = choices; choice && *choice; ++choice)
        request.choices << fromUtf8(*choice);
    const QuestionAsker& asker = asking->askers.question;
    const std::optional<int> answer = asker && !request.choices.isEmpty()
                                          ? asking->ask([&] { return asker(request); })
                                          : std::nullopt;
    if (!answer || *answer < 0 || *answer >= request.choices.size()) {
        asking->cancelled = asker && !request.choices.isEmpty() && !answer;
        g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    g_mount_operation_set_choice(op, *answer);
    g_mount_operation_reply(op, G_MOUNT_OPERATION_HANDLED);
}

bool userCancelled(GMountOperation* op) {
    const auto* asking = static_cast<const Asking*>(g_object_get_data(G_OBJECT(op), kAskingKey));
    return asking && asking->cancelled;
}

struct Mounting {
    QString uri;
    GObjectPtr<GFile> file;
    GObjectPtr<GCancellable> cancellable;
    GObjectPtr<GMountOperation> operation;
    QPointer<QObject> context;
    std::function<void(const MountOutcome&)> done;
    QTimer* deadline = nullptr;
    QTimer* pump = nullptr;
    bool timedOut = false;
    int timeoutMs = 0;
};

void finish(Mounting* m, const MountOutcome& outcome) {
    // The timers may be the ones whose signal runs now.
    m->deadline->deleteLater();
    if (m->pump) m->pump->deleteLater();
    if (m->context && m->done) m->done(outcome);
    delete m;
}

// Whether the folder can be read; its attributes alone may still come from the kernel's cache
// of the mount before.
bool reachable(const QString& folder) {
    DIR* dir = ::opendir(encodeLocalName(folder).constData());
    if (!dir) return errno == ENOTDIR; // a file: nothing to wait for
    const bool read = ::readdir(dir) != nullptr;
    ::closedir(dir);
    return read;
}

// GVfs's FUSE bridge learns of a new mount from the volume monitor a moment after the mount is
// done, and of one that ended just as late: until then the mount's folder is missing, or
// fails as the old mount's did. The answer waits for it, a bounded time.
void finishOnceReachable(Mounting* m, const MountOutcome& outcome, const QString& folder) {
    m->deadline->stop();
    if (reachable(folder)) {
        finish(m, outcome);
        return;
    }
    auto* poll = new QTimer;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, [m, outcome, folder, poll, waited] {
        if (!reachable(folder) && waited.elapsed() < kFuseBridgeWaitMs) return;
        poll->deleteLater();
        finish(m, outcome);
    });
    poll->start(kFuseBridgePollMs);
}

void mounted(GObject* source, GAsyncResult* result, gpointer data) {
    auto* m = static_cast<Mounting*>(data);
    GError* raw = nullptr;
    const bool ok = g_file_mount_enclosing_volume_finish(G_FILE(source), result, &raw);
    const GErrorPtr error(raw);
    MountOutcome outcome;
    if (!ok && !g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED)) {
        if (m->timedOut)
            outcome.error = QStringLiteral("No answer within %1 seconds.").arg(m->timeoutMs / 1000);
        // Some backends answer a cancelled question with an error of their own ("Login
        // dialog cancelled"): the user's cancel is known here, and nothing is said.
        else if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_FAILED_HANDLED) ||
                 g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
                 userCancelled(m->operation.get()))
            outcome.cancelled = true;
        else
            outcome.error = error ? fromUtf8(error->message) : QStringLiteral("Mounting failed.");
        finish(m, outcome);
        return;
    }
    const std::optional<QString> path = locationLocalPath(m->uri);
    if (!path) {
        outcome.error = QStringLiteral("The location is mounted but has no local folder (the "
                                       "desktop's FUSE part of GVfs is missing).");
        finish(m, outcome);
        return;
    }
    outcome.path = *path;
    finishOnceReachable(m, outcome, locationMountFolder(m->uri).value_or(*path));
}

} // namespace

bool isLocationUri(QStringView text) {
    // scheme ":" "//" with a scheme as RFC 3986 spells it; "C:/x" and "/a:b" are not URIs.
    const qsizetype colon = text.indexOf(u':');
    if (colon < 2 || !text.mid(colon + 1).startsWith(u"//")) return false;
    if (!text.front().isLetter() || text.front().unicode() > 0x7f) return false;
    for (QChar c : text.left(colon))
        if (c.unicode() > 0x7f || !(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
            return false;
    return text.left(colon).compare(u"file", Qt::CaseInsensitive) != 0;
}

QStringList locationSchemes() {
    QStringList schemes;
    for (const char* const* scheme = g_vfs_get_supported_uri_schemes(g_vfs_get_default());
         scheme && *scheme; ++scheme) {
        const QString name = QString::fromUtf8(*scheme);
        if (name != u"file" && name != u"http" && name != u"https") schemes << name;
    }
    return schemes;
}

QString locationRefusal(const QString& uri) {
    if (!locationFromText(uri))
        return QStringLiteral("The location holds a NUL character, which no name can hold.");
    const QString scheme = uri.left(uri.indexOf(u':')).toLower();
    if (scheme == u"http" || scheme == u"https")
        return QStringLiteral("Web addresses name single files to fetch, not folders to browse.");
    if (!locationSchemes().contains(scheme))
        return QStringLiteral("No installed GVfs backend serves %1:// locations.").arg(scheme);
    return {};
}

std::optional<QString> locationLocalPath(const QString& uri) {
    const GObjectPtr<GFile> file(g_file_new_for_uri(uri.toUtf8().constData()));
    const GCharPtr path(g_file_get_path(file.get()));
    if (!path) return std::nullopt;
    return decodeLocalName(QByteArrayView(path.get()));
}

GMountOperation* newMountOperation(const QString& location, MountAskers askers,
                                   std::function<void()> asking, std::function<void()> answered) {
    GMountOperation* op = g_mount_operation_new();
    auto* state = new Asking{location, std::move(askers), std::move(asking), std::move(answered)};
    g_object_set_data_full(G_OBJECT(op), kAskingKey, state,
                           [](gpointer p) { delete static_cast<Asking*>(p); });
    g_signal_connect(op, "ask-password", G_CALLBACK(askPassword), state);
    g_signal_connect(op, "ask-question", G_CALLBACK(askQuestion), state);
    return op;
}

void mountLocation(const QString& uri, MountAskers askers, int timeoutMs, QObject* context,
                   std::function<void(const MountOutcome&)> done) {
    auto* m = new Mounting;
    m->uri = uri;
    m->file.reset(g_file_new_for_uri(uri.toUtf8().constData()));
    m->cancellable.reset(g_cancellable_new());
    m->context = context;
    m->done = std::move(done);
    m->timeoutMs = timeoutMs;
    m->deadline = new QTimer;
    m->deadline->setSingleShot(true);
    // The user may take their time over a question: the server's time starts again after it.
    // The timer may be gone by then, when the mount ended under the question.
    const QPointer<QTimer> deadline = m->deadline;
    m->operation.reset(newMountOperation(
        uri, std::move(askers),
        [deadline] {
            if (deadline) deadline->stop();
        },
        [deadline, timeoutMs] {
            if (deadline) deadline->start(timeoutMs);
        }));
    QObject::connect(m->deadline, &QTimer::timeout, [m] {
        m->timedOut = true;
        g_cancellable_cancel(m->cancellable.get());
    });
    m->deadline->start(timeoutMs);
    // GIO answers through the thread's default main context, which Qt's GLib event dispatcher
    // runs; under another dispatcher it is run here while the mount is under way.
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib")) {
        m->pump = new QTimer;
        QObject::connect(m->pump, &QTimer::timeout, [] {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        });
        m->pump->start(10);
    }
    g_file_mount_enclosing_volume(m->file.get(), G_MOUNT_MOUNT_NONE, m->operation.get(),
                                  m->cancellable.get(), mounted, m);
}

std::optional<QString> locationMountFolder(const QString& uri) {
    const GObjectPtr<GFile> file(g_file_new_for_uri(uri.toUtf8().constData()));
    const GObjectPtr<GMount> mount(g_file_find_enclosing_mount(file.get(), nullptr, nullptr));
    if (!mount) return std::nullopt;
    const GObjectPtr<GFile> root(g_mount_get_root(mount.get()));
    // A scheme served by local files (a test's) lies on a mount of the local disk, which is
    // no part of the location.
    if (g_file_has_uri_scheme(root.get(), "file")) return std::nullopt;
    const GCharPtr path(g_file_get_path(root.get()));
    if (!path) return std::nullopt;
    return decodeLocalName(QByteArrayView(path.get()));
}

std::optional<QString> locationOfLocalPath(const QString& path) {
    // Only paths in the FUSE folder are asked about: GIO's first question starts GVfs's
    // client, which talks to the session bus.
    const QString fuseRoot = QString::fromUtf8(g_get_user_runtime_dir()) + QStringLiteral("/gvfs/");
    if (!path.startsWith(fuseRoot)) return std::nullopt;
    const GObjectPtr<GFile> file(g_file_new_for_path(encodeLocalName(path).constData()));
    if (g_file_has_uri_scheme(file.get(), "file")) return std::nullopt;
    QString uri = fromUtf8(GCharPtr(g_file_get_uri(file.get())).get());
    // GIO ends a share's URI with a slash ("smb://nas/music/"); a host's root keeps its own.
    if (uri.endsWith(u'/') && uri.count(u'/') > 3) uri.chop(1);
    return uri;
}

} // namespace zarvi::shell
