#include "platform/mpris/player_adaptor.h"

#include "platform/mpris/mpris_service.h"
#include "platform/mpris/mpris_values.h"

namespace zarvi::mpris {

PlayerAdaptor::PlayerAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

QString PlayerAdaptor::playbackStatus() const {
    return statusName(service_->controls().status());
}

QString PlayerAdaptor::loopStatus() const {
    return loopStatusName(service_->controls().loop());
}

void PlayerAdaptor::setLoopStatus(const QString& name) {
    // "Playlist" has no counterpart: the list repeats only through the wrap-around preference.
    if (const std::optional<bool> on = loopFromName(name)) service_->controls().setLoop(*on);
}

QVariantMap PlayerAdaptor::metadata() const {
    return service_->metadata();
}

qlonglong PlayerAdaptor::position() const {
    return qlonglong(service_->controls().positionMs()) * 1000;
}

bool PlayerAdaptor::canGoNext() const {
    return service_->controls().canGoNext();
}

bool PlayerAdaptor::canGoPrevious() const {
    return service_->controls().canGoPrevious();
}

bool PlayerAdaptor::canPlay() const {
    // Any current file: clients take a player that cannot play as one without a track, and
    // a picture that advances is playing.
    return !service_->controls().track().path.isEmpty();
}

bool PlayerAdaptor::canPause() const {
    // A still image is shown, not played: there is nothing to pause or seek in it.
    const Track track = service_->controls().track();
    return !track.path.isEmpty() && !track.image;
}

bool PlayerAdaptor::canSeek() const {
    return canPause() && service_->controls().canSeek();
}

void PlayerAdaptor::Next() {
    service_->controls().next();
}

void PlayerAdaptor::Previous() {
    service_->controls().previous();
}

void PlayerAdaptor::Pause() {
    if (service_->controls().status() == Status::Playing) service_->controls().pauseOrResume();
}

void PlayerAdaptor::PlayPause() {
    if (service_->controls().status() == Status::Stopped)
        Play();
    else
        service_->controls().pauseOrResume();
}

void PlayerAdaptor::Stop() {
    service_->controls().stop();
}

void PlayerAdaptor::Play() {
    // Playing already goes on; paused resumes where it stands; stopped starts from the
    // beginning, as the window's Play does.
    MediaControls& c = service_->controls();
    if (c.status() == Status::Paused)
        c.pauseOrResume();
    else if (c.status() == Status::Stopped)
        c.playFromStart();
}

void PlayerAdaptor::Seek(qlonglong Offset) {
    if (!canSeek()) return;
    MediaControls& c = service_->controls();
    const SeekStep step = seekBy(c.positionMs(), Offset, c.track().lengthMs);
    if (step.nextFile)
        c.next();
    else
        c.seekTo(step.toMs);
}

void PlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
    // A position meant for another file, one the client saw before this one, is stale.
    if (!canSeek() || TrackId != service_->currentTrackId()) return;
    if (const std::optional<qint64> to =
            positionWithin(Position, service_->controls().track().lengthMs))
        service_->controls().seekTo(*to);
}

void PlayerAdaptor::OpenUri(const QString& Uri) {
    const OpenTarget open = openTarget(Uri);
    if (open.target.isEmpty()) {
        service_->refuseCall(open.refusal);
        return;
    }
    service_->controls().open(open.target);
}

} // namespace zarvi::mpris
