// Runs parsed command strings on the open devices and delivers their notifies.

#include "platform/mci/mci.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

#include <gst/gst.h>

#include "platform/mci/command_parser.h"
#include "platform/mci/device_items.h"
#include "platform/mci/errors.h"
#include "platform/mci/media_open.h"
#include "platform/mci/player.h"
#include "platform/mci/prepared_open.h"
#include "platform/shell/local_name.h"

namespace zarvi::mci {
namespace {

// The longest the first open waits for the pipeline prepared for it.
constexpr auto kPreparedWait = std::chrono::milliseconds(1000);

struct Device {
    int id = 0; // unique for the process: a notify names its device by it, never by pointer
    std::string alias;
    DeviceFacts facts;
    std::unique_ptr<Player> player;
    TimeFormat format = TimeFormat::Milliseconds;
    QPointer<QObject> notifyTarget;
    bool pending = false;
};

class Engine {
public:
    static Engine& instance() {
        static Engine* engine = new Engine; // outlives statics; closeAll() frees the devices
        return *engine;
    }

    int run(const Command& c, std::string& reply, QObject* window);
    void closeAll();
    void cue(std::string_view alias, const std::string& path) {
        Device* d = find(alias);
        if (!d) return;
        const Follower next = follower(path);
        d->player->setFollower(next.uri, next.soundfont);
    }
    bool pending() const {
        for (const auto& d : devices_)
            if (d->pending) return true;
        return false;
    }

private:
    Device* find(std::string_view name) {
        for (const auto& d : devices_)
            if (equalsNoCase(d->alias, name)) return d.get();
        return nullptr;
    }
    Device* byId(int id) {
        for (const auto& d : devices_)
            if (d->id == id) return d.get();
        return nullptr;
    }
    static void post(QObject* target, int code, int id) {
        if (target) QCoreApplication::postEvent(target, new NotifyEvent(code, id));
    }
    // Ends the notify a device owes with `code`.
    static void settle(Device& d, int code) {
        if (!d.pending) return;
        d.pending = false;
        post(d.notifyTarget, code, d.id);
        d.notifyTarget = nullptr;
    }
    // Before a command runs: one that interrupts the play aborts its notify; one that asks
    // for notify itself supersedes it.
    static void before(Device& d, const Command& c, bool interrupts) {
        if (interrupts)
            settle(d, kNotifyAborted);
        else if (c.notify)
            settle(d, kNotifySuperseded);
    }

    int open(const Command& c, QObject* window);
    int openDevice(const Command& c, QObject* window);
    void park(Device* d);
    void dropParked() { parked_.reset(); }
    int close(const Command& c, QObject* window);
    int play(Device& d, const Command& c, QObject* window);
    int query(Device& d, const Command& c, std::string& reply);
    int sysinfo(const Command& c, std::string& reply);
    void remove(Device* d);

    std::vector<std::unique_ptr<Device>> devices_;
    int nextId_ = 1;
    // A closed device's player whose pipeline plays on into its follower, kept for the open
    // of that file that comes next; any other command ends it.
    std::unique_ptr<Player> parked_;
};

int Engine::run(const Command& c, std::string& reply, QObject* window) {
    if (c.verb != Verb::Open) dropParked();
    switch (c.verb) {
    case Verb::Open:
        return open(c, window);
    case Verb::Close:
        return close(c, window);
    case Verb::Sysinfo:
        return sysinfo(c, reply);
    default:
        break;
    }
    Device* d = find(c.device);
    if (!d) return equalsNoCase(c.device, "all") ? err::kCannotUseAll : err::kInvalidDeviceName;
    Player& p = *d->player;
    int rc = 0;
    switch (c.verb) {
    case Verb::Play:
        return play(*d, c, window);
    case Verb::Pause:
        before(*d, c, false);
        p.pause();
        break;
    case Verb::Resume:
        before(*d, c, false);
        p.resume();
        break;
    case Verb::Stop:
        before(*d, c, true);
        p.stop();
        break;
    case Verb::Seek: {
        std::int64_t ms = 0;
        if (c.seek == SeekTarget::End) ms = p.lengthMs();
        if (c.seek == SeekTarget::Position) ms = formatToMs(d->facts, d->format, *c.to);
        if (c.seek == SeekTarget::Position &&
            *c.to > lengthInFormat(d->facts, d->format, p.lengthMs()))
            return err::kOutOfRange; // a file of length 0 included: there is nowhere to go
        ms = std::min(ms, p.lengthMs());
        before(*d, c, true);
        p.seek(ms);
        break;
    }
    case Verb::Set: {
        const TimeFormat f = c.item == Item::TimeFormatSamples  ? TimeFormat::Samples
                             : c.item == Item::TimeFormatFrames ? TimeFormat::Frames
                             : c.item == Item::TimeFormatBytes  ? TimeFormat::Bytes
                                                                : TimeFormat::Milliseconds;
        if (!supportsTimeFormat(d->facts, f)) return err::kBadTimeFormat;
        before(*d, c, false);
        d->format = f;
        break;
    }
    default:
        if ((rc = query(*d, c, reply))) return rc;
        before(*d, c, false);
        break;
    }
    if (c.notify) post(window, kNotifySuccessful, d->id);
    return 0;
}

int Engine::query(Device& d, const Command& c, std::string& reply) {
    const Player& p = *d.player;
    switch (c.item) {
    case Item::Mode:
        reply = p.broken()                          ? "not ready"
                : p.mode() == Player::Mode::Playing ? "playing"
                : p.mode() == Player::Mode::Paused  ? "paused"
                                                    : "stopped";
        return 0;
    case Item::TimeFormat:
        reply = timeFormatName(d.format);
        return 0;
    case Item::Position: {
        const std::int64_t ms = p.positionMs();
        reply = std::to_string(ms >= p.lengthMs() ? lengthInFormat(d.facts, d.format, p.lengthMs())
                                                  : msToFormat(d.facts, d.format, ms));
        return 0;
    }
    case Item::Length:
        reply = std::to_string(lengthInFormat(d.facts, d.format, p.lengthMs()));
        return 0;
    case Item::Output:
        reply = p.outputDescription();
        return 0;
    default:
        return answerFact(d.facts, c.item, reply);
    }
}

int Engine::play(Device& d, const Command& c, QObject* window) {
    Player& p = *d.player;
    if (p.wedged()) return err::kDeviceNotReady;
    const std::int64_t length = p.lengthMs();
    const std::int64_t from = c.from ? formatToMs(d.facts, d.format, *c.from) : p.positionMs();
    std::optional<std::int64_t> to;
    if (c.to) to = formatToMs(d.facts, d.format, *c.to);
    if (length > 0 && (from > length || (to && (*to > length || *to < from))))
        return err::kOutOfRange;
    before(d, c, true);
    if (c.notify) {
        d.pending = true;
        d.notifyTarget = window;
    }
    if (p.ahead() && !c.from && !c.to)
        p.continueAhead(); // the sound already plays: this is the play that takes it on
    else if (p.mode() == Player::Mode::Paused && !c.from && !c.to)
        p.resume();
    else if (!p.play(from, to)) {
        settle(d, kNotifySuccessful); // nothing left to play: done at once
        return 0;
    }
    if (c.wait) {
        const int id = d.id;
        const bool done = p.waitWhilePlaying(length - from + 10'000);
        Device* still = byId(id);
        if (!still) return 0;
        if (!done) {
            still->player->stop();
            settle(*still, kNotifyFailure);
        }
        if (!done || still->player->broken()) return err::kDeviceNotReady;
    }
    return 0;
}

int Engine::open(const Command& c, QObject* window) {
    const int rc = openDevice(c, window);
    dropParked(); // when the open did not take it on
    dropPreparedOpen();
    return rc;
}

// The pipeline prepared ahead for the first open, when that is of the same file.
std::optional<PreparedPipeline> preparedFor(const Command& c, const PlayerSetup& setup) {
    if (!c.type.empty() || setup.entries.size() != 1 || setup.video) return std::nullopt;
    return takePreparedOpen(c.device, setup.entries.front().uri, kPreparedWait);
}

int Engine::openDevice(const Command& c, QObject* window) {
    static const bool gstReady = startGstreamer();
    if (!gstReady) return err::kHardware;
    const std::string alias = c.alias.empty() ? c.device : c.alias;
    if (find(alias)) return err::kDuplicateAlias;
    ExaminedMedia media;
    if (const int rc = examineMedia(c.device, c.type, media)) return rc;
    auto d = std::make_unique<Device>();
    d->facts = std::move(media.facts);
    d->id = nextId_++;
    d->alias = alias;
    if (parked_ && media.setup.entries.size() == 1 && !media.setup.video &&
        media.setup.entries.front().uri == parked_->followerUri()) {
        d->player = std::move(parked_);
        d->player->adoptFollower(std::move(media.setup));
    } else if (std::optional<PreparedPipeline> ready = preparedFor(c, media.setup)) {
        d->player = std::make_unique<Player>(std::move(media.setup));
        d->player->startPrepared(std::move(ready->pipeline), std::move(ready->steady),
                                 std::move(ready->output), ready->playing);
    } else {
        dropParked();
        d->player = std::make_unique<Player>(std::move(media.setup));
        if (const int rc = d->player->start()) return rc;
    }
    const int id = d->id;
    QObject::connect(d->player.get(), &Player::finished, [this, id] {
        if (Device* dev = byId(id)) settle(*dev, kNotifySuccessful);
    });
    QObject::connect(d->player.get(), &Player::failed, [this, id] {
        if (Device* dev = byId(id)) settle(*dev, kNotifyFailure);
    });
    devices_.push_back(std::move(d));
    if (c.notify) post(window, kNotifySuccessful, id);
    if (static bool hooked = false; !hooked && QCoreApplication::instance()) {
        hooked = true;
        qAddPostRoutine(&zarvi::mci::closeAll);
    }
    return 0;
}

void Engine::park(Device* d) {
    settle(*d, kNotifyAborted);
    dropParked();
    parked_ = std::move(d->player);
    QObject::disconnect(parked_.get(), nullptr, nullptr, nullptr); // they name the closed device
    remove(d);
    // An open that takes it on comes at once, in the same round of the event loop.
    if (QCoreApplication::instance()) QTimer::singleShot(0, [this] { dropParked(); });
}

void Engine::remove(Device* d) {
    settle(*d, kNotifyAborted);
    for (auto it = devices_.begin(); it != devices_.end(); ++it)
        if (it->get() == d) {
            std::unique_ptr<Device> gone = std::move(*it);
            devices_.erase(it);
            return; // the player and its pipeline go with `gone`
        }
}

int Engine::close(const Command& c, QObject* window) {
    std::vector<Device*> chosen;
    if (Device* d = find(c.device)) {
        chosen.push_back(d);
    } else if (equalsNoCase(c.device, "all")) {
        for (const auto& d : devices_)
            chosen.push_back(d.get());
    } else if (const auto type = deviceTypeByName(c.device)) {
        for (const auto& d : devices_)
            if (d->facts.type == *type) chosen.push_back(d.get());
    } else {
        return err::kInvalidDeviceName;
    }
    for (Device* d : chosen) {
        const int id = d->id;
        if (d->player->followerStarted() && !d->player->wedged())
            park(d);
        else
            remove(d);
        if (c.notify) post(window, kNotifySuccessful, id);
    }
    return 0;
}

int Engine::sysinfo(const Command& c, std::string& reply) {
    if (c.item == Item::Quantity) {
        reply = std::to_string(kDeviceTypes.size());
        return 0;
    }
    if (c.number < 1 || std::size_t(c.number) > kDeviceTypes.size()) return err::kOutOfRange;
    reply = std::string(deviceTypeName(kDeviceTypes[std::size_t(c.number) - 1]));
    return 0;
}

void Engine::closeAll() {
    dropParked();
    dropPreparedOpen();
    while (!devices_.empty())
        remove(devices_.back().get());
}

// Cuts to capacity - 1 bytes without splitting a UTF-8 sequence.
std::string cut(std::string text, std::size_t capacity) {
    if (capacity == 0) return {};
    std::size_t keep = std::min(text.size(), capacity - 1);
    while (keep > 0 && keep < text.size() &&
           (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    text.resize(keep);
    return text;
}

} // namespace

int sendString(std::string_view command, std::string* reply, std::size_t capacity,
               QObject* notifyWindow) {
    const ParseResult parsed = parseCommand(command);
    std::string text;
    const int rc =
        parsed.error ? parsed.error : Engine::instance().run(parsed.command, text, notifyWindow);
    if (reply) *reply = rc ? std::string() : cut(std::move(text), capacity);
    return rc;
}

void closeAll() {
    Engine::instance().closeAll();
}

void cueFollower(const QString& alias, const QString& path) {
    Engine::instance().cue(alias.toStdString(), shell::encodeLocalName(path).toStdString());
}

bool notifyPending() {
    return Engine::instance().pending();
}

} // namespace zarvi::mci
