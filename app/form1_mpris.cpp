// Media keys, the desktop's sound menu and playerctl: the main window as an MPRIS player
// (platform/mpris). Each remote command runs the window's own procedure, so loop mode, auto
// advance and wrap-around act as from the keyboard; like the keyboard, a command waits while
// the window yields or a box is open, and then runs.
#include <QTimer>
#include <memory>

#include "app/features.h"
#include "app/form1.h"
#include "catalogue/mediatypes.h"
#include "catalogue/navigation.h"
#include "platform/mpris/mpris_service.h"
#include "platform/settings/settings.h"

namespace zarvi {

namespace {

class WindowControls final : public mpris::MediaControls {
public:
    explicit WindowControls(Form1& form) : form_(form) {}

    void raise() override { form_.takeHandOver(QString()); } // a second start without a path
    void quit() override { form_.mnuExit_Click(); }
    void playFromStart() override {
        run([this] { form_.mnuPlay_Click(); });
    }
    void pauseOrResume() override {
        run([this] { form_.MCIpause(); });
    }
    void stop() override {
        run([this] { form_.MCIstop(); });
    }
    void next() override {
        run([this] { form_.NextFile(); });
    }
    void previous() override {
        run([this] { form_.PreviousFile(); });
    }
    void seekTo(qint64 ms) override {
        run([this, ms] { form_.seekTo(ms); });
    }
    void open(const QString& path) override { form_.NewFileOrFolder(path); }
    void setLoop(bool on) override {
        run([this, on] {
            if (context().loopMode() != on) form_.LoopMode();
        });
    }

    mpris::Status status() const override {
        switch (context().transport()) {
        case BrowsingContext::Transport::Playing:
            return mpris::Status::Playing;
        case BrowsingContext::Transport::Paused:
            return mpris::Status::Paused;
        case BrowsingContext::Transport::Stopped:
            break;
        }
        return mpris::Status::Stopped;
    }
    bool loop() const override { return context().loopMode(); }
    mpris::Track track() const override {
        mpris::Track t;
        t.path = context().CurrentFile();
        if (t.path.isEmpty()) return t;
        t.image = catalogue::IsImageFile(t.path);
        if (t.image) return t;
        t.lengthMs = form_.lengthMs();
        const tags::TrackTags& tags = context().currentTags();
        t.title = tags.title;
        t.artists = tags.artists;
        t.album = tags.album;
        t.trackNumber = tags.trackNumber;
        t.year = tags.year;
        t.genres = tags.genres;
        t.artPath = tags.artPath;
        return t;
    }
    qint64 positionMs() const override {
        return track().image || context().CurrentFile().isEmpty() ? 0 : form_.positionMs();
    }
    bool canGoNext() const override {
        return !context().listIsEmpty() &&
               catalogue::nextIndex(context().CurrentIndex(), context().lastPosition(), wrap());
    }
    bool canGoPrevious() const override {
        return !context().listIsEmpty() &&
               catalogue::previousIndex(context().CurrentIndex(), context().lastPosition(), wrap());
    }
    bool canSeek() const override { return form_.canSeek(); }
    QStringList extensions() const override { return context().ExtensionList(); }

private:
    const BrowsingContext& context() const { return *form_.context(); }
    static bool wrap() { return settings::readBool("Options", "WrapAround", false); }
    void run(const std::function<void()>& command) {
        if (!form_.deferWhileYielding(command)) command();
    }

    Form1& form_;
};

void startMpris(Form1& form) {
    auto* service = new mpris::MprisService(std::make_unique<WindowControls>(form), &form);
    // The window exists only in the one instance: a second start has handed over and ended
    // before any window is made, so it never asks for the name.
    if (!service->start()) return;
    const BrowsingContext* context = form.context();
    auto changed = [service] { service->stateChanged(); };
    QObject::connect(context, &BrowsingContext::currentFileChanged, service, changed);
    QObject::connect(context, &BrowsingContext::fileListChanged, service, changed);
    QObject::connect(context, &BrowsingContext::currentIndexChanged, service, changed);
    QObject::connect(context, &BrowsingContext::transportChanged, service, changed);
    QObject::connect(context, &BrowsingContext::loopModeChanged, service, changed);
    QObject::connect(context, &BrowsingContext::extensionsChanged, service, changed);
    QObject::connect(context, &BrowsingContext::currentTagsChanged, service, changed);
    QObject::connect(&form, &Form1::seeked, service, [service](qint64 ms) { service->seeked(ms); });
}

} // namespace

void installMpris(Form1& form) {
    // The window is built before it is shown: the first pass of the event loop comes after its
    // first paint, so joining the session bus (or having one started) never delays the window.
    QTimer::singleShot(0, &form, [&form] { startMpris(form); });
}

} // namespace zarvi
