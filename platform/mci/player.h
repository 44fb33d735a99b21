#pragma once
// One device's GStreamer pipeline: a playbin over one file, or over the entries of a play
// list one after another as one stream. Keeps the wanted state apart from the pipeline's;
// bus messages arrive from the UI thread's event loop (gst::BusWatch).

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gst/gst.h>

#include "platform/gst/bus_watch.h"
#include "platform/gst/signal_connection.h"
#include "platform/mci/gst_handles.h"
#include "platform/mci/steady_format.h"

namespace zarvi::mci {

class VideoWindow;

// A playbin for `uri` with the sound output (behind `steady`'s filter when given) and
// `videoSink` (a fakesink when null), in NULL; nothing when GStreamer has no playbin. Takes the
// floating `videoSink` in either case.
GstPtr<GstElement> makePlaybin(const std::string& uri, GstElement* videoSink, SteadyFormat* steady,
                               std::string& output);

struct PlayEntry {
    std::string uri;
    std::int64_t durationMs = 0;
};

struct PlayerSetup {
    std::vector<PlayEntry> entries;
    std::string soundfont; // for MIDI; empty otherwise
    bool video = false;
    int width = 0, height = 0;
    QString title; // of the video window
};

class Player : public QObject {
    Q_OBJECT
public:
    enum class Mode { Stopped, Playing, Paused };

    explicit Player(PlayerSetup setup);
    ~Player() override;

    int start(); // 0 or an MCI error code; prerolls asynchronously
    // Takes on a playbin of this setup's one audio entry that was made and prerolled elsewhere
    // (makePlaybin with `steady`, then PAUSED; `playing` when it was set to PLAYING after that).
    void startPrepared(GstPtr<GstElement> pipeline, SteadyFormat steady, std::string output,
                       bool playing);

    // Plays from `fromMs` to `toMs` (the end when unset). Returns false when there is nothing
    // to play (already at the end): the caller reports the end itself.
    bool play(std::int64_t fromMs, std::optional<std::int64_t> toMs);
    void pause();
    void resume();
    void stop();
    void seek(std::int64_t ms);

    // Cheap enough to poll: while playing, one position query of the pipeline.
    std::int64_t positionMs() const;
    std::int64_t lengthMs() const { return lengthMs_; }
    Mode mode() const { return mode_; }
    bool broken() const { return broken_; } // the last attempt failed; a play retries
    // The pipeline did not answer a state change or seek within its bound: the device stays
    // "not ready" for good and its pipeline is left to a helper thread.
    bool wedged() const { return wedged_; }
    const std::string& outputDescription() const { return output_; }
    VideoWindow* videoWindow() const;

    // Runs the bus until the play ends, fails, or `maxMs` pass. Returns false on time-out.
    bool waitWhilePlaying(std::int64_t maxMs);

    // The file (a URI; empty for none) whose sound follows this device's own, without a gap,
    // when a play runs to the end: near the end the pipeline takes it in, and `finished` comes
    // when its stream starts. `soundfont` is the synthesizer's for a MIDI file.
    void setFollower(const std::string& uri, const std::string& soundfont);
    // The pipeline plays the follower: this device's file has ended.
    bool followerStarted() const { return followerStarted_; }
    std::string followerUri() const;
    // Makes this player the follower's own, with the pipeline playing on. Until the first
    // play without from or to takes that on (continueAhead), the device stands at its start;
    // any other command, or the next round of the event loop, returns it there.
    void adoptFollower(PlayerSetup setup);
    bool ahead() const { return ahead_; }
    void continueAhead();

Q_SIGNALS:
    void finished(); // reached the end or the "to" point
    void failed(const QString& reason);

private:
    static void onElementSetup(GstElement*, GstElement* element, gpointer self);
    static void onAboutToFinish(GstElement* playbin, gpointer self);
    void watchPipeline();
    void armGapless();
    void handle(GstMessage* message);
    void onPrerolled(); // an ASYNC_DONE of the pipeline
    std::size_t entryAt(std::int64_t ms) const;
    void loadEntry(std::size_t index);
    void prepare(std::int64_t ms); // seek target inside the right entry
    void applyPendingSeek();
    void endOfEntry();
    void checkStall();
    int checkIntervalMs(std::int64_t position) const; // until the next checkStall
    void reclaim(); // back to this device's own file at rest, after a follower or an adoption
    void endWithFollower();
    bool setState(GstState state);  // bounded; a time-out wedges the player
    bool headingForPlaying() const; // the pipeline plays, or moves there by itself
    void wedge();

    PlayerSetup setup_;
    std::vector<std::int64_t> offsets_; // start of each entry in the whole stream
    std::int64_t lengthMs_ = 0;
    GstPtr<GstElement> pipeline_;
    GstPtr<GstBus> bus_;
    std::unique_ptr<VideoWindow> window_;
    SteadyFormat steadyFormat_; // of the sound output, for the files that follow
    std::string output_;
    // Declared after the pipeline and the window, so they end first: no message or callback
    // reaches a half-destroyed player.
    std::unique_ptr<gst::BusWatch> busWatch_;
    gst::SignalConnection elementSetup_;
    gst::SignalConnection aboutToFinish_;

    Mode mode_ = Mode::Stopped;
    GstState target_ = GST_STATE_PAUSED;
    std::size_t current_ = 0;
    bool streamStarted_ = false; // the loaded entry's own stream began
    bool prerolled_ = false;
    bool broken_ = false;
    bool wedged_ = false;
    bool fresh_ = true;               // at 0 since loading: playing needs no seek
    std::int64_t pendingSeekMs_ = -1; // inside the current entry
    std::int64_t stopMs_ = 0;         // in the whole stream
    std::int64_t positionMs_ = 0;     // when not playing, or before the first query answers

    // A preroll or seek that never completes, or a streaming error while playing (both seen
    // now and then with GStreamer 1.22's parsers), is restarted from the same place; after
    // kMaxRestarts the play fails. Tests
    // shorten the bound with ZARVI_MCI_STALL_MS (a lower value only).
    static constexpr int kStallMs = 3000;
    const int stallMs_;
    static constexpr int kMaxRestarts = 2;
    // One buffer: midiparse's tick, and what a sound output holds back at the least.
    static constexpr int kStopSlackMs = 10;
    QTimer stallTimer_;
    std::int64_t progressPosition_ = -1;
    std::chrono::steady_clock::time_point progressTime_;
    int restarts_ = 0;

    // Play list entries follow each other without a gap: near the end of one, playbin's
    // streaming thread takes the next entry's URI (kNone when the next must be loaded anew).
    static constexpr int kNone = -1;
    static constexpr int kFollower = -2;   // the follower, after the last entry
    std::atomic<int> gaplessNext_{kNone};  // set on the UI thread, taken on a streaming thread
    std::atomic<int> gaplessTaken_{kNone}; // the entry playbin switched to, until STREAM_START

    mutable std::mutex followerMutex_; // what follows is shared with the streaming threads
    std::string followerUri_;
    std::string soundfont_; // given to each synthesizer the pipeline makes
    // A follower's whole file may reach the end of its source before the window takes it on
    // and names the file after it. Until that name comes (or a state change, or the bound),
    // the source's end waits for it, while the sink plays on what it holds.
    static constexpr auto kCueWait = std::chrono::seconds(2);
    bool awaitingCue_ = false;
    std::condition_variable cueArrived_;
    void releaseCueWait();
    bool followerStarted_ = false;
    bool ahead_ = false;
};

} // namespace zarvi::mci
