// Resume where I left off (start-up choice "3"): the current file and its place are stored
// while it plays, every few seconds and at each pause, stop or end, and at shutdown; the next
// start without a path lists the last folder, makes that file current and plays it on from
// there. Each store is one atomic write of the settings file, so a killed program loses at
// most the last interval.
#include <QTimer>

#include "app/form1.h"
#include "catalogue/mediatypes.h"
#include "platform/settings/settings.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/location.h"

namespace zarvi {

namespace {

constexpr int kStoreEveryMs = 5000;
const QString kOptions = QStringLiteral("Options");
const QString kLastFile = QStringLiteral("LastFile");
const QString kLastPosition = QStringLiteral("LastPosition");

bool resumeChosen() {
    return settings::read(kOptions, QStringLiteral("Startup"), QStringLiteral("0")) == u"3";
}

} // namespace

void Form1::connectResume() {
    resumeTimer_ = new QTimer(this);
    resumeTimer_->setInterval(kStoreEveryMs);
    connect(resumeTimer_, &QTimer::timeout, this, [this] { storeResumePoint(); });
    connect(context_, &BrowsingContext::transportChanged, this,
            [this](BrowsingContext::Transport state) {
                if (state == BrowsingContext::Transport::Playing) {
                    if (!resumeTimer_->isActive()) resumeTimer_->start();
                    return;
                }
                // A pause, a stop or the end: the place where it stands is the one to keep.
                resumeTimer_->stop();
                storeResumePoint();
            });
}

Form1::ResumePoint Form1::resumePoint() const {
    ResumePoint point;
    point.file = CurrentFile();
    if (point.file.isEmpty() || catalogue::IsImageFile(point.file)) return point;
    const qint64 length = lengthMs();
    const qint64 at = positionMs();
    // A file played to its end starts again from its start.
    if (length > 0 && at > 0 && at < length) point.ms = at;
    return point;
}

void Form1::writeResumePoint(settings::SectionEditor& options, const ResumePoint& point) {
    if (point.file.isEmpty()) {
        options.remove(kLastFile);
        options.remove(kLastPosition);
        return;
    }
    options.write(kLastFile, point.file);
    options.write(kLastPosition, QString::number(point.ms));
}

void Form1::storeResumePoint() {
    // After shutdown the device is closed: its place is no longer the file's.
    if (unloaded_ || !resumeChosen()) return;
    const ResumePoint point = resumePoint();
    settings::update(
        kOptions, [&point](settings::SectionEditor& options) { writeResumePoint(options, point); });
}

bool Form1::resumeAtShutdown() const {
    return resumeChosen();
}

void Form1::resumeLastSession() {
    const QString lastFile = settings::read(kOptions, kLastFile);
    QString folder = settings::read(QStringLiteral("Recent File List"), QStringLiteral("1"));
    // A network location's folder is kept by its URI: mounted again first when need be, then
    // resumed in its local folder.
    if (shell::isLocationUri(folder)) {
        if (!shell::locationFromText(folder)) return;
        const std::optional<QString> local = shell::locationLocalPath(folder);
        if (!local) {
            openLocation(folder, [this] {
                if (!deferWhileYielding([this] { resumeLastSession(); })) resumeLastSession();
            });
            return;
        }
        noteLocation(folder, *local);
        folder = *local;
    }
    if (folder.isEmpty() && lastFile.lastIndexOf(u'/') > 0)
        folder = lastFile.left(lastFile.lastIndexOf(u'/'));
    context_->setCurrentFolder(folder);
    Lista();
    const int found = lastFile.isEmpty() ? -1 : int(FileList().indexOf(lastFile));
    // A file that is gone leaves the folder's first file, as "Browse last folder" does.
    if (found < 0 || catalogue::IsImageFile(lastFile)) {
        if (found >= 0) context_->setCurrentIndex(found);
        Suona();
        return;
    }
    context_->setCurrentIndex(found);
    // Opened without auto play, so that nothing sounds from the start before the seek.
    holdAutoPlay_ = true;
    Suona();
    holdAutoPlay_ = false;
    const qint64 length = lengthMs();
    if (CurrentFile() != lastFile || length <= 0) {
        if (isPressed(QStringLiteral("autoplay"))) MCIplay();
        return;
    }
    const qint64 at = settings::readNumber(kOptions, kLastPosition, 0);
    if (at > 0 && at < length) seekTo(at);
    MCIplay();
}

} // namespace zarvi
