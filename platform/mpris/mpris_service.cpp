#include "platform/mpris/mpris_service.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include "platform/mpris/mpris_values.h"
#include "platform/mpris/player_adaptor.h"
#include "platform/mpris/root_adaptor.h"

namespace zarvi::mpris {

namespace {

// RequestName flags: never queue for the name, and never take it from its owner.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr int kNameRequestTimeoutMs = 5000;

QDBusMessage busCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

} // namespace

MprisService::MprisService(std::unique_ptr<MediaControls> controls, QObject* parent)
    : QObject(parent), controls_(std::move(controls)) {
    root_ = new RootAdaptor(this);
    player_ = new PlayerAdaptor(this);
}

MprisService::~MprisService() {
    if (!registered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QLatin1String(kObjectPath));
    // The reply is not awaited: the name goes with the connection at the latest.
    QDBusMessage release = busCall(QStringLiteral("ReleaseName"));
    release << QLatin1String(kServiceName);
    bus.send(release);
}

bool MprisService::start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false; // no session bus: nothing to offer, nothing to say
    if (!bus.registerObject(QLatin1String(kObjectPath), this, QDBusConnection::ExportAdaptors))
        return false;
    registered_ = true;
    lastPlayer_ = playerProperties();
    lastRoot_ = rootProperties();

    QDBusMessage request = busCall(QStringLiteral("RequestName"));
    request << QLatin1String(kServiceName) << kDoNotQueue;
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(request, kNameRequestTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            qWarning("zarvi: the media-player name could not be had on the session bus: %s",
                     qPrintable(reply.error().message()));
        else if (reply.value() != kPrimaryOwner)
            qWarning("zarvi: another program holds the name %s on the session bus", kServiceName);
        w->deleteLater();
    });
    return true;
}

void MprisService::stateChanged() {
    if (!registered_ || flushPending_) return;
    flushPending_ = true;
    // The procedure that changed the state may change more before it ends (a new file, then
    // its play): the clients hear of the end result, once.
    QTimer::singleShot(0, this, [this] { flush(); });
}

void MprisService::seeked(qint64 milliseconds) {
    if (registered_) Q_EMIT player_->Seeked(qlonglong(milliseconds) * 1000);
}

void MprisService::refuseCall(const QString& why) {
    if (calledFromDBus()) sendErrorReply(QDBusError::InvalidArgs, why);
}

quint64 MprisService::generation(const QString& path) {
    if (path.isEmpty()) return 0;
    if (path != trackPath_ || generation_ == 0) {
        trackPath_ = path;
        ++generation_;
    }
    return generation_;
}

QVariantMap MprisService::metadata() {
    const Track track = controls_->track();
    return mpris::metadata(track, generation(track.path));
}

QDBusObjectPath MprisService::currentTrackId() {
    return trackPath(generation(controls_->track().path));
}

QVariantMap MprisService::playerProperties() {
    // Position changes all the time and is only ever read on demand; the fixed values are
    // not announced.
    return {{QStringLiteral("PlaybackStatus"), player_->playbackStatus()},
            {QStringLiteral("LoopStatus"), player_->loopStatus()},
            {QStringLiteral("Metadata"), metadata()},
            {QStringLiteral("CanGoNext"), player_->canGoNext()},
            {QStringLiteral("CanGoPrevious"), player_->canGoPrevious()},
            {QStringLiteral("CanPlay"), player_->canPlay()},
            {QStringLiteral("CanPause"), player_->canPause()},
            {QStringLiteral("CanSeek"), player_->canSeek()}};
}

QVariantMap MprisService::rootProperties() {
    return {{QStringLiteral("SupportedMimeTypes"), root_->supportedMimeTypes()}};
}

void MprisService::flush() {
    flushPending_ = false;
    announce(QStringLiteral("org.mpris.MediaPlayer2.Player"), playerProperties(), lastPlayer_);
    announce(QStringLiteral("org.mpris.MediaPlayer2"), rootProperties(), lastRoot_);
}

void MprisService::announce(const QString& interface, const QVariantMap& now, QVariantMap& last) {
    QVariantMap changed;
    for (auto it = now.begin(); it != now.end(); ++it)
        if (last.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    last = now;
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QLatin1String(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    signal << interface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

} // namespace zarvi::mpris
