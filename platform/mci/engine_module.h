#pragma once
// The media engine as a module (zarvi-engine.so, see platform/modules): the entry points of
// mci.h and sound.h that the program calls through it. The program's own definitions of those
// functions (engine_client.cpp) load the module on first use and call on through this table.

#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QObject;

namespace zarvi::mci {

inline constexpr char kEngineModuleFile[] = "zarvi-engine.so";
inline constexpr char kEngineModuleEntry[] = "zarvi_engine_entry_points";

struct EngineEntryPoints {
    // The module of another build is refused: the table's layout is the build's own.
    const char* version;
    std::size_t size;

    int (*sendString)(std::string_view command, std::string* reply, std::size_t capacity,
                      QObject* notifyWindow);
    void (*cueFollower)(const QString& alias, const QString& path);
    void (*prepareFirstOpen)(std::function<QString()> firstFile);
    void (*playPreparedOpen)();
    void (*dropPreparedOpen)();
    void (*closeAll)();
    bool (*notifyPending)();
    QString (*takeOutputWarning)();

    bool (*playLoop)(const QString& wavePath);
    void (*purge)();
    bool (*isLooping)();
};

} // namespace zarvi::mci

// The module's one exported symbol.
extern "C" const zarvi::mci::EngineEntryPoints* zarvi_engine_entry_points();
