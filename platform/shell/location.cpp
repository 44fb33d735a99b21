#include "platform/shell/location.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "platform/glib/handles.h"
#include "platform/shell/local_name.h"
#include "platform/shell/mount_operation.h"
#include <gio/gio.h>

namespace zarvi::shell {

namespace {

using glib::GCharPtr;
using glib::GErrorPtr;
using glib::GObjectPtr;

QString fromUtf8(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

struct Asking {
    QString location;
    PasswordAsker asker;
    int asked = 0;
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
    // A backend asks again only when the answer before was refused.
    request.again = asking->asked++ > 0;
    const std::optional<Credentials> answer = asking->asker ? asking->asker(request) : std::nullopt;
    if (!answer) {
        g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    if (request.needsUser) g_mount_operation_set_username(op, answer->user.toUtf8().constData());
    if (request.needsDomain) g_mount_operation_set_domain(op, answer->domain.toUtf8().constData());
    g_mount_operation_set_password(op, answer->password.toUtf8().constData());
    g_mount_operation_set_password_save(op, answer->remember && request.canRemember
                                                ? G_PASSWORD_SAVE_PERMANENTLY
                                                : G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(op, G_MOUNT_OPERATION_HANDLED);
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

void mounted(GObject* source, GAsyncResult* result, gpointer data) {
    auto* m = static_cast<Mounting*>(data);
    GError* raw = nullptr;
    const bool ok = g_file_mount_enclosing_volume_finish(G_FILE(source), result, &raw);
    const GErrorPtr error(raw);
    MountOutcome outcome;
    if (!ok && !g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED)) {
        if (m->timedOut)
            outcome.error = QStringLiteral("No answer within %1 seconds.").arg(m->timeoutMs / 1000);
        else if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_FAILED_HANDLED) ||
                 g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED))
            outcome.cancelled = true;
        else
            outcome.error = error ? fromUtf8(error->message) : QStringLiteral("Mounting failed.");
        finish(m, outcome);
        return;
    }
    if (const std::optional<QString> path = locationLocalPath(m->uri))
        outcome.path = *path;
    else
        outcome.error = QStringLiteral("The location is mounted but has no local folder (the "
                                       "desktop's FUSE part of GVfs is missing).");
    finish(m, outcome);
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

std::optional<QString> locationLocalPath(const QString& uri) {
    const GObjectPtr<GFile> file(g_file_new_for_uri(uri.toUtf8().constData()));
    const GCharPtr path(g_file_get_path(file.get()));
    if (!path) return std::nullopt;
    return decodeLocalName(QByteArrayView(path.get()));
}

GMountOperation* newMountOperation(const QString& location, PasswordAsker asker) {
    GMountOperation* op = g_mount_operation_new();
    auto* asking = new Asking{location, std::move(asker)};
    g_object_set_data_full(G_OBJECT(op), "zarvi-asking", asking,
                           [](gpointer p) { delete static_cast<Asking*>(p); });
    g_signal_connect(op, "ask-password", G_CALLBACK(askPassword), asking);
    return op;
}

void mountLocation(const QString& uri, PasswordAsker asker, int timeoutMs, QObject* context,
                   std::function<void(const MountOutcome&)> done) {
    auto* m = new Mounting;
    m->uri = uri;
    m->file.reset(g_file_new_for_uri(uri.toUtf8().constData()));
    m->cancellable.reset(g_cancellable_new());
    m->operation.reset(newMountOperation(uri, std::move(asker)));
    m->context = context;
    m->done = std::move(done);
    m->timeoutMs = timeoutMs;
    m->deadline = new QTimer;
    m->deadline->setSingleShot(true);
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

} // namespace zarvi::shell
