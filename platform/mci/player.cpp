#include "platform/mci/player.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>

#include "platform/mci/errors.h"
#include "platform/mci/output.h"
#include "platform/mci/pipeline_bound.h"
#include "platform/mci/soundfont.h"
#include "platform/mci/video_window.h"

namespace zarvi::mci {
namespace {

int stallBoundMs(int production) {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("ZARVI_MCI_STALL_MS", &ok);
    return ok && wanted > 0 && wanted < production ? wanted : production;
}

std::vector<std::int64_t> startsOf(const std::vector<PlayEntry>& entries, std::int64_t& total) {
    std::vector<std::int64_t> starts;
    total = 0;
    for (const PlayEntry& e : entries) {
        starts.push_back(total);
        total += e.durationMs;
    }
    return starts;
}

} // namespace

Player::Player(PlayerSetup setup) : setup_(std::move(setup)), stallMs_(stallBoundMs(kStallMs)) {
    offsets_ = startsOf(setup_.entries, lengthMs_);
    stopMs_ = lengthMs_;
    soundfont_ = setup_.soundfont;
    connect(&stallTimer_, &QTimer::timeout, this, &Player::checkStall);
}

Player::~Player() {
    releaseCueWait();
    busWatch_.reset();
    elementSetup_.disconnect();
    aboutToFinish_.disconnect();
    if (!pipeline_) return;
    // Reaching NULL joins the streaming threads, so no frame reaches the window after this.
    // A pipeline that does not get there in time keeps the window, hidden, for its threads.
    if (!retirePipeline(std::move(pipeline_),
                        wedged_ ? std::chrono::milliseconds(0) : kPipelineBound) &&
        window_) {
        window_->hide();
        (void)window_.release();
    }
}

bool Player::setState(GstState state) {
    if (wedged_) return false;
    // A streaming thread waiting for the cue would hold up a change down from playing.
    if (state != GST_STATE_PLAYING) releaseCueWait();
    if (setStateBounded(pipeline_.get(), state)) return true;
    wedge();
    return false;
}

bool Player::headingForPlaying() const {
    GstState current = GST_STATE_VOID_PENDING;
    GstState pending = GST_STATE_VOID_PENDING;
    // No wait: only the state the pipeline is in and the one it moves to. While the file that
    // follows prerolls, a change to playing is restarted by the pipeline itself until it
    // completes, with an ASYNC_DONE each time: asking again would only add to them.
    gst_element_get_state(pipeline_.get(), &current, &pending, 0);
    return pending == GST_STATE_PLAYING ||
           (pending == GST_STATE_VOID_PENDING && current == GST_STATE_PLAYING);
}

void Player::wedge() {
    wedged_ = true;
    mode_ = Mode::Stopped;
    target_ = GST_STATE_READY;
    prerolled_ = false;
    broken_ = true;
    pendingSeekMs_ = -1;
    stallTimer_.stop();
    Q_EMIT failed(QStringLiteral("the pipeline does not answer"));
}

VideoWindow* Player::videoWindow() const {
    return window_.get();
}

GstPtr<GstElement> makePlaybin(const std::string& uri, GstElement* videoSink, SteadyFormat* steady,
                               std::string& output) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) {
        if (videoSink) gst_object_unref(gst_object_ref_sink(videoSink));
        return {};
    }
    GstPtr<GstElement> owner(GST_ELEMENT(gst_object_ref_sink(playbin)));
    Sink audio = makeAudioSink();
    output = audio.description;
    if (steady) audio.element = steady->wrap(audio.element);
    g_object_set(playbin, "audio-sink", audio.element, nullptr);
    if (!videoSink) videoSink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(playbin, "video-sink", videoSink, "uri", uri.c_str(), nullptr);
    return owner;
}

int Player::start() {
    if (setup_.entries.empty()) return err::kInvalidFile;
    Sink video = makeConfiguredVideoSink();
    if (!video.element && setup_.video) {
        window_ = std::make_unique<VideoWindow>(setup_.title, setup_.width, setup_.height);
        video.element = window_->makeSink();
    }
    pipeline_ = makePlaybin(setup_.entries.front().uri, video.element,
                            setup_.video ? nullptr : &steadyFormat_, output_);
    if (!pipeline_) return err::kCannotLoadDriver;
    watchPipeline();
    loadEntry(0);
    if (wedged_) return err::kInvalidFile;
    return gst_element_get_state(pipeline_.get(), nullptr, nullptr, 0) == GST_STATE_CHANGE_FAILURE
               ? err::kInvalidFile
               : 0;
}

void Player::startPrepared(GstPtr<GstElement> pipeline, SteadyFormat steady, std::string output,
                           bool playing) {
    pipeline_ = std::move(pipeline);
    steadyFormat_ = std::move(steady);
    output_ = std::move(output);
    watchPipeline();
    // As after loadEntry(0), with the preroll done; its messages still wait on the bus.
    prerolled_ = true;
    if (!playing) return;
    // The sound already plays: as for an adopted follower, the play that comes next takes it
    // on, and anything else puts the device back at its start.
    ahead_ = true;
    fresh_ = false;
    QTimer::singleShot(0, this, [this] { reclaim(); });
}

void Player::watchPipeline() {
    GstElement* playbin = pipeline_.get();
    // A follower may be MIDI where this file is not.
    elementSetup_ =
        gst::SignalConnection(playbin, "element-setup", G_CALLBACK(&Player::onElementSetup), this);
    bus_.reset(gst_element_get_bus(playbin));
    busWatch_ = std::make_unique<gst::BusWatch>(bus_.get(), [this](GstMessage* m) { handle(m); });
    if (!setup_.video)
        aboutToFinish_ = gst::SignalConnection(playbin, "about-to-finish",
                                               G_CALLBACK(&Player::onAboutToFinish), this);
}

void Player::onElementSetup(GstElement*, GstElement* element, gpointer self) {
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory ||
        !g_str_equal(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fluiddec"))
        return;
    auto* player = static_cast<Player*>(self);
    std::string soundfont;
    {
        std::lock_guard lock(player->followerMutex_);
        soundfont = player->soundfont_;
    }
    if (!soundfont.empty()) g_object_set(element, "soundfont", soundfont.c_str(), nullptr);
    // Called on the thread that goes on to start the synthesizer.
    loadSoundfontsOnThisThread();
}

std::size_t Player::entryAt(std::int64_t ms) const {
    std::size_t i = 0;
    while (i + 1 < offsets_.size() && offsets_[i + 1] <= ms)
        ++i;
    return i;
}

void Player::onAboutToFinish(GstElement* playbin, gpointer self) {
    auto* player = static_cast<Player*>(self);
    int next = player->gaplessNext_.exchange(kNone);
    if (next == kNone) {
        std::unique_lock lock(player->followerMutex_);
        if (!player->awaitingCue_) return;
        player->cueArrived_.wait_for(lock, kCueWait, [player] { return !player->awaitingCue_; });
        player->awaitingCue_ = false;
        next = player->gaplessNext_.exchange(kNone);
        if (next != kFollower) return;
    }
    if (next == kFollower) {
        std::lock_guard lock(player->followerMutex_);
        if (player->followerUri_.empty()) return;
        g_object_set(playbin, "uri", player->followerUri_.c_str(), nullptr);
        player->gaplessTaken_.store(next); // under the lock: setFollower sees it
        // The window names the file after it once it has taken this one on.
        player->awaitingCue_ = true;
        return;
    }
    g_object_set(playbin, "uri", player->setup_.entries[std::size_t(next)].uri.c_str(), nullptr);
    player->gaplessTaken_.store(next);
}

// The next entry, or after the last the follower, may follow gaplessly when the play runs
// past all of it.
void Player::armGapless() {
    const std::size_t next = current_ + 1;
    if (next < setup_.entries.size()) {
        const bool whole = stopMs_ >= offsets_[next] + setup_.entries[next].durationMs;
        gaplessNext_.store(whole ? int(next) : kNone);
        return;
    }
    bool follows = false;
    if (stopMs_ >= lengthMs_ && !window_) {
        std::lock_guard lock(followerMutex_);
        follows = !followerUri_.empty();
    }
    gaplessNext_.store(follows ? kFollower : kNone);
}

void Player::setFollower(const std::string& uri, const std::string& soundfont) {
    {
        std::lock_guard lock(followerMutex_);
        // The pipeline took the last one already: that one is what plays next.
        if (followerStarted_ || gaplessTaken_.load() == kFollower) return;
        followerUri_ = uri;
        if (!soundfont.empty()) soundfont_ = soundfont;
    }
    if (mode_ == Mode::Playing && !followerStarted_) armGapless();
    releaseCueWait();
}

void Player::releaseCueWait() {
    {
        std::lock_guard lock(followerMutex_);
        if (!awaitingCue_) return;
        awaitingCue_ = false;
    }
    cueArrived_.notify_all();
}

std::string Player::followerUri() const {
    std::lock_guard lock(followerMutex_);
    return followerUri_;
}

void Player::endWithFollower() {
    followerStarted_ = true;
    positionMs_ = std::min(stopMs_, lengthMs_);
    mode_ = Mode::Stopped; // for the device; the pipeline plays on, into the follower
    stallTimer_.stop();
    Q_EMIT finished();
}

void Player::adoptFollower(PlayerSetup setup) {
    setup_ = std::move(setup);
    offsets_ = startsOf(setup_.entries, lengthMs_);
    stopMs_ = lengthMs_;
    {
        std::lock_guard lock(followerMutex_);
        followerUri_.clear();
        if (!setup_.soundfont.empty()) soundfont_ = setup_.soundfont;
    }
    gaplessNext_.store(kNone);
    gaplessTaken_.store(kNone);
    current_ = 0;
    followerStarted_ = false;
    ahead_ = true;
    prerolled_ = true;
    fresh_ = false;
    broken_ = false;
    pendingSeekMs_ = -1;
    positionMs_ = 0;
    mode_ = Mode::Stopped;
    QTimer::singleShot(0, this, [this] { reclaim(); });
}

void Player::continueAhead() {
    ahead_ = false;
    stopMs_ = lengthMs_;
    target_ = GST_STATE_PLAYING;
    mode_ = Mode::Playing;
    armGapless();
    progressPosition_ = -1;
    restarts_ = 0;
    stallTimer_.start(checkIntervalMs(positionMs_));
}

void Player::reclaim() {
    if (!followerStarted_ && !ahead_) return;
    followerStarted_ = ahead_ = false;
    target_ = GST_STATE_PAUSED;
    loadEntry(current_);
}

void Player::loadEntry(std::size_t index) {
    if (!setState(GST_STATE_READY)) return; // a wedged pipeline is touched no more
    steadyFormat_.release();
    gaplessNext_.store(kNone);
    gaplessTaken_.store(kNone);
    g_object_set(pipeline_.get(), "uri", setup_.entries[index].uri.c_str(), nullptr);
    current_ = index;
    streamStarted_ = false;
    prerolled_ = false;
    fresh_ = true;
    setState(GST_STATE_PAUSED);
}

void Player::prepare(std::int64_t ms) {
    const std::size_t entry = entryAt(ms);
    // Once the pipeline has taken what follows, only a new load seeks in this entry.
    if (entry != current_ || gaplessTaken_.load() != kNone) loadEntry(entry);
    const std::int64_t inside = ms - offsets_[current_];
    const bool stopInside = stopMs_ < offsets_[current_] + setup_.entries[current_].durationMs;
    pendingSeekMs_ = (fresh_ && inside == 0 && !stopInside) ? -1 : inside;
    positionMs_ = ms;
}

void Player::applyPendingSeek() {
    if (pendingSeekMs_ >= 0) {
        const std::int64_t entryStop = stopMs_ - offsets_[current_];
        const bool stopInside = entryStop < setup_.entries[current_].durationMs;
        const std::int64_t from = pendingSeekMs_;
        // A flushing seek takes the streaming thread's lock: bounded like a state change.
        // No stop is "set to none", not "the end plus 0": the parsers of GStreamer's base
        // class (MPEG audio, FLAC...) refuse a stop relative to the end.
        const GstClockTime stop = stopInside ? entryStop * GST_MSECOND : GST_CLOCK_TIME_NONE;
        const bool inTime = !wedged_ && runBounded(pipeline_.get(), [=](GstElement* p) {
            gst_element_seek(p, 1.0, GST_FORMAT_TIME,
                             GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                             GST_SEEK_TYPE_SET, from * GST_MSECOND, GST_SEEK_TYPE_SET, stop);
        });
        pendingSeekMs_ = -1;
        if (!inTime) {
            if (!wedged_) wedge();
            return;
        }
        fresh_ = false;
    }
    setState(target_);
}

bool Player::play(std::int64_t fromMs, std::optional<std::int64_t> toMs) {
    reclaim();
    stopMs_ = toMs.value_or(lengthMs_);
    if (fromMs >= stopMs_ && lengthMs_ > 0) {
        positionMs_ = stopMs_;
        return false;
    }
    prepare(fromMs);
    if (wedged_) return true; // the failure is told already
    armGapless();
    target_ = GST_STATE_PLAYING;
    mode_ = Mode::Playing;
    progressPosition_ = -1;
    restarts_ = 0;
    stallTimer_.start(checkIntervalMs(positionMs_));
    if (window_ && !window_->isVisible()) window_->show();
    // Until its first preroll is done the pipeline is asked for nothing but paused: a bin
    // that has just committed its preroll and not yet moved on to playing takes a pause and
    // a play in that moment as changes already under way, and stays paused for good.
    if (prerolled_)
        applyPendingSeek();
    else
        setState(GST_STATE_PAUSED); // ASYNC_DONE seeks and plays
    fresh_ = false;
    return true;
}

void Player::pause() {
    reclaim();
    if (mode_ != Mode::Playing) return;
    positionMs_ = positionMs();
    target_ = GST_STATE_PAUSED;
    mode_ = Mode::Paused;
    setState(GST_STATE_PAUSED);
}

void Player::resume() {
    reclaim();
    if (mode_ != Mode::Paused) return;
    target_ = GST_STATE_PLAYING;
    mode_ = Mode::Playing;
    progressPosition_ = -1;
    stallTimer_.start(checkIntervalMs(positionMs_));
    if (prerolled_) setState(GST_STATE_PLAYING); // else ASYNC_DONE plays, as after play
}

void Player::stop() {
    reclaim();
    positionMs_ = positionMs();
    target_ = GST_STATE_PAUSED;
    mode_ = Mode::Stopped;
    setState(GST_STATE_PAUSED);
}

void Player::seek(std::int64_t ms) {
    reclaim();
    gaplessNext_.store(kNone); // the next play arms it again
    // Paused before the flushing seek: a flush while playing makes the pipeline preroll and
    // go back to playing by itself, and a pause that meets that return can leave the sink
    // rendering on in a paused pipeline.
    if (target_ == GST_STATE_PLAYING) setState(GST_STATE_PAUSED);
    target_ = GST_STATE_PAUSED;
    mode_ = Mode::Stopped;
    stopMs_ = lengthMs_;
    prepare(ms);
    if (pendingSeekMs_ < 0 && !fresh_) pendingSeekMs_ = ms - offsets_[current_];
    if (prerolled_)
        applyPendingSeek();
    else
        setState(GST_STATE_PAUSED);
}

std::int64_t Player::positionMs() const {
    if (wedged_ || mode_ != Mode::Playing || !prerolled_ || pendingSeekMs_ >= 0) return positionMs_;
    gint64 ns = 0;
    if (!gst_element_query_position(pipeline_.get(), GST_FORMAT_TIME, &ns) || ns < 0)
        return positionMs_;
    return std::min(offsets_[current_] + ns / std::int64_t(GST_MSECOND), lengthMs_);
}

void Player::endOfEntry() {
    const std::size_t next = current_ + 1;
    if (next < setup_.entries.size() && stopMs_ > offsets_[next]) {
        positionMs_ = offsets_[next]; // what position tells until the next entry answers
        loadEntry(next);
        pendingSeekMs_ = stopMs_ < offsets_[next] + setup_.entries[next].durationMs ? 0 : -1;
        return; // ASYNC_DONE of the new entry starts it
    }
    positionMs_ = std::min(stopMs_, lengthMs_);
    mode_ = Mode::Stopped;
    target_ = GST_STATE_PAUSED;
    setState(GST_STATE_PAUSED);
    Q_EMIT finished();
}

void Player::onPrerolled() {
    GstState current = GST_STATE_VOID_PENDING;
    gst_element_get_state(pipeline_.get(), &current, nullptr, 0);
    // One left on the bus from before a load: the new preroll has not committed yet.
    if (current < GST_STATE_PAUSED) return;
    prerolled_ = true;
    broken_ = false;
    // A pipeline already playing, or on its way there, is not told again. While a file that
    // follows prerolls (a synthesizer loading its soundfont), the pipeline restarts its own
    // change to playing until that is done, with an ASYNC_DONE each time: hundreds of them. A
    // bounded state change for each would hold the UI thread for seconds under load, and the
    // bus behind it, with the follower's STREAM_START that the wait for the cue depends on.
    if (pendingSeekMs_ >= 0 || (target_ == GST_STATE_PLAYING && !headingForPlaying()))
        applyPendingSeek();
}

void Player::handle(GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ASYNC_DONE:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline_.get())) onPrerolled();
        break;
    case GST_MESSAGE_STREAM_START:
        // The first start after a load is the entry's own; a switch may be taken before it.
        if (!streamStarted_) {
            streamStarted_ = true;
        } else if (const int taken = gaplessTaken_.exchange(kNone); taken == kFollower) {
            endWithFollower();
        } else if (taken != kNone) {
            current_ = std::size_t(taken);
            armGapless();
        }
        break;
    case GST_MESSAGE_EOS:
        if (mode_ == Mode::Playing) endOfEntry();
        break;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        GErrorPtr owner(error);
        ahead_ = false;
        if (followerStarted_ || gaplessTaken_.load() == kFollower) {
            // The follower failed, not this file: this file ends here, and opening the
            // follower tells what is wrong with it.
            gaplessTaken_.store(kNone);
            const bool ended = followerStarted_;
            followerStarted_ = false;
            target_ = GST_STATE_PAUSED;
            loadEntry(current_);
            if (!ended && mode_ == Mode::Playing) {
                positionMs_ = std::min(stopMs_, lengthMs_);
                mode_ = Mode::Stopped;
                Q_EMIT finished();
            }
            break;
        }
        const bool wasPlaying = mode_ == Mode::Playing;
        // A parser may trip now and then over a file it played a moment ago (GStreamer's base
        // parser does at a replay of MPEG video): like a stall, the play gets another go from
        // the same place, and fails only when that fails too.
        if (wasPlaying && restarts_ < kMaxRestarts) {
            ++restarts_;
            const std::int64_t position = positionMs();
            const std::size_t entry = current_;
            loadEntry(entry); // prerolls anew; ASYNC_DONE seeks back and plays on
            pendingSeekMs_ = position - offsets_[entry];
            break;
        }
        mode_ = Mode::Stopped;
        target_ = GST_STATE_READY;
        setState(GST_STATE_READY);
        prerolled_ = false;
        broken_ = true;
        if (wasPlaying) Q_EMIT failed(QString::fromUtf8(error ? error->message : "error"));
        break;
    }
    default:
        break;
    }
}

// Stalls are caught within half their bound; a stop point inside the file is looked at when
// the play should reach it. In between the player sleeps.
int Player::checkIntervalMs(std::int64_t position) const {
    std::int64_t ms = stallMs_ / 2;
    if (stopMs_ < lengthMs_) ms = std::min(ms, stopMs_ - kStopSlackMs - position);
    return int(std::max<std::int64_t>(ms, 10));
}

void Player::checkStall() {
    if (mode_ != Mode::Playing) {
        stallTimer_.stop();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const std::int64_t position = positionMs();
    if (stallTimer_.isActive()) stallTimer_.setInterval(checkIntervalMs(position));
    // The stop point reached ends the play as an EOS would: midiparse sends none there, and
    // an output that tells what it has played (its latency less) may hold one buffer short
    // of the stop for good when its drain does not complete.
    if (position >= stopMs_ - kStopSlackMs && stopMs_ < lengthMs_ && prerolled_ &&
        pendingSeekMs_ < 0) {
        endOfEntry();
        return;
    }
    if (position != progressPosition_ || progressPosition_ < 0) {
        progressPosition_ = position;
        progressTime_ = now;
        return;
    }
    if (now - progressTime_ < std::chrono::milliseconds(stallMs_)) return;
    progressTime_ = now;
    if (++restarts_ > kMaxRestarts) {
        mode_ = Mode::Stopped;
        target_ = GST_STATE_READY;
        setState(GST_STATE_READY);
        prerolled_ = false;
        broken_ = true;
        stallTimer_.stop();
        Q_EMIT failed(QStringLiteral("playback does not progress"));
        return;
    }
    const std::size_t entry = current_;
    loadEntry(entry); // prerolls anew; ASYNC_DONE seeks back and plays on
    pendingSeekMs_ = position - offsets_[entry];
}

bool Player::waitWhilePlaying(std::int64_t maxMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (mode_ == Mode::Playing) {
        const auto now = std::chrono::steady_clock::now();
        if (now > deadline) return false;
        // Asleep on the bus until a message, the next stall check or the deadline; a video
        // window needs a round of the event loop for each frame.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        const std::int64_t sleepMs =
            std::min<std::int64_t>(window_ ? 20 : stallTimer_.interval(), left.count() + 1);
        GstMiniPtr<GstMessage> message(
            gst_bus_timed_pop(bus_.get(), GstClockTime(sleepMs) * GST_MSECOND));
        if (message) handle(message.get());
        checkStall(); // Qt's timers do not run here
        // Nor does the event loop: while a video shows, one round of it here lets the window
        // take its frames and reach the screen, so that a waiting play shows its pictures.
        // Input waits, and a wait reached from inside that round runs no round of its own.
        static bool inRound = false; // of any player: the rounds are the UI thread's
        if (window_ && !inRound) {
            inRound = true;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            inRound = false;
        }
    }
    return true;
}

} // namespace zarvi::mci
