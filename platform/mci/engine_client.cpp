// The program's side of the engine module: mci.h's and sound.h's entry points, each loading
// zarvi-engine.so on first use and calling on into it. Calls that only act on what the engine
// already holds (a cue, close, drop, purge, the pending notify) load nothing when it is not
// loaded yet. Without the module, a command fails with kDeviceNotInstalled and the reason is
// printed once; nothing else changes.

#include <QDebug>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/mci/command_parser.h"
#include "platform/mci/device_types.h"
#include "platform/mci/engine_module.h"
#include "platform/mci/errors.h"
#include "platform/mci/mci.h"
#include "platform/modules/module_library.h"
#include "platform/sound/sound.h"

namespace zarvi::mci {
namespace {

// The first-sound preparation chooses its file on a worker thread of its own and, when there is
// one, loads the module there too, so that the program's start goes on meanwhile; a start with
// nothing to play never loads it. Everyone else loads it where they first need it.
enum class State { Idle, Choosing, Loading, Done };

struct Loader {
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Idle;
    int round = 0;           // of the preparation: a worker of a given-up one only ends
    bool playWanted = false; // the preparation's go-ahead, asked for before the module was there
    const EngineEntryPoints* engine = nullptr;
};

Loader& loader() {
    static Loader* l = new Loader; // a worker may still load while statics are destroyed
    return *l;
}

const EngineEntryPoints* open() {
    std::string error;
    const auto* engine =
        modules::loadModuleTable<EngineEntryPoints>(kEngineModuleFile, kEngineModuleEntry, error);
    if (!engine) qWarning("zarvi: no media engine: %s", error.c_str());
    return engine;
}

// By whoever set the state to Loading, with the lock held: loads the module, then hands it the
// preparation (`firstFile`, when given) before anyone else reaches it.
const EngineEntryPoints* finishLoading(std::unique_lock<std::mutex>& lock,
                                       std::function<QString()> firstFile) {
    Loader& l = loader();
    lock.unlock();
    const EngineEntryPoints* engine = open();
    lock.lock();
    if (engine && firstFile) {
        engine->prepareFirstOpen(std::move(firstFile));
        if (l.playWanted) engine->playPreparedOpen();
    }
    l.engine = engine;
    l.state = State::Done;
    l.changed.notify_all();
    return engine;
}

// The module, loaded now unless it is or was; nullptr when it cannot be.
const EngineEntryPoints* load() {
    Loader& l = loader();
    std::unique_lock lock(l.mutex);
    l.changed.wait(lock, [&l] { return l.state != State::Loading; });
    if (l.state == State::Done) return l.engine;
    // A preparation still choosing its file is given up, as the engine gives it up when
    // another command comes first.
    ++l.round;
    l.state = State::Loading;
    return finishLoading(lock, {});
}

// The module when it is loaded; nullptr when it is not (waits while it is being loaded).
const EngineEntryPoints* loadedEngine() {
    Loader& l = loader();
    std::unique_lock lock(l.mutex);
    l.changed.wait(lock, [&l] { return l.state != State::Loading; });
    return l.state == State::Done ? l.engine : nullptr;
}

// The engine's answer to a command that needs no device while none is open (before the module
// is loaded none is): a command it cannot parse, and a close. The window closes its device
// before every open, the first one included.
std::optional<int> answerWhileNothingIsOpen(std::string_view command) {
    const ParseResult parsed = parseCommand(command);
    if (parsed.error) return parsed.error;
    if (parsed.command.verb != Verb::Close) return std::nullopt;
    const std::string& device = parsed.command.device;
    return equalsNoCase(device, "all") || deviceTypeByName(device) ? 0 : err::kInvalidDeviceName;
}

void choose(const std::function<QString()>& firstFile, int round) {
    const QString path = firstFile();
    Loader& l = loader();
    std::unique_lock lock(l.mutex);
    if (l.round != round || l.state != State::Choosing) return;
    if (path.isEmpty()) {
        l.state = State::Idle;
        return;
    }
    l.state = State::Loading;
    finishLoading(lock, [path] { return path; });
}

} // namespace

int sendString(std::string_view command, std::string* reply, std::size_t capacity,
               QObject* notifyWindow) {
    const EngineEntryPoints* engine = loadedEngine();
    if (!engine) {
        if (const std::optional<int> answer = answerWhileNothingIsOpen(command)) {
            if (reply) reply->clear();
            return *answer;
        }
        engine = load();
    }
    if (engine) return engine->sendString(command, reply, capacity, notifyWindow);
    if (reply) reply->clear();
    return err::kDeviceNotInstalled;
}

// A cue names an open device: none is open before the module is loaded.
void cueFollower(const QString& alias, const QString& path) {
    if (const EngineEntryPoints* engine = loadedEngine()) engine->cueFollower(alias, path);
}

void prepareFirstOpen(std::function<QString()> firstFile) {
    Loader& l = loader();
    std::unique_lock lock(l.mutex);
    if (l.state == State::Done) {
        lock.unlock();
        if (l.engine) l.engine->prepareFirstOpen(std::move(firstFile));
        return;
    }
    if (l.state != State::Idle) return; // one preparation at a time
    l.state = State::Choosing;
    l.playWanted = false;
    const int round = ++l.round;
    std::thread([firstFile = std::move(firstFile), round] { choose(firstFile, round); }).detach();
}

void playPreparedOpen() {
    Loader& l = loader();
    std::unique_lock lock(l.mutex);
    if (l.state == State::Choosing || l.state == State::Loading) {
        l.playWanted = true;
        return;
    }
    lock.unlock();
    if (const EngineEntryPoints* engine = loadedEngine()) engine->playPreparedOpen();
}

void dropPreparedOpen() {
    Loader& l = loader();
    {
        std::lock_guard lock(l.mutex);
        if (l.state == State::Choosing) {
            ++l.round;
            l.state = State::Idle;
            return;
        }
    }
    if (const EngineEntryPoints* engine = loadedEngine()) engine->dropPreparedOpen();
}

void closeAll() {
    if (const EngineEntryPoints* engine = loadedEngine()) engine->closeAll();
}

bool notifyPending() {
    const EngineEntryPoints* engine = loadedEngine();
    return engine && engine->notifyPending();
}

QString takeOutputWarning() {
    const EngineEntryPoints* engine = loadedEngine();
    return engine ? engine->takeOutputWarning() : QString();
}

} // namespace zarvi::mci

namespace zarvi::sound {

bool playLoop(const QString& wavePath) {
    const mci::EngineEntryPoints* engine = mci::load();
    return engine && engine->playLoop(wavePath);
}

void purge() {
    if (const mci::EngineEntryPoints* engine = mci::loadedEngine()) engine->purge();
}

bool isLooping() {
    const mci::EngineEntryPoints* engine = mci::loadedEngine();
    return engine && engine->isLooping();
}

} // namespace zarvi::sound
