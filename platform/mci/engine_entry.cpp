// The one symbol the engine module exports: its table of entry points.

#include "platform/mci/engine_module.h"
#include "platform/mci/mci.h"
#include "platform/sound/sound.h"

extern "C" __attribute__((visibility("default"))) const zarvi::mci::EngineEntryPoints*
zarvi_engine_entry_points() {
    namespace mci = zarvi::mci;
    namespace sound = zarvi::sound;
    static const mci::EngineEntryPoints table{
        ZARVI_VERSION,         sizeof(mci::EngineEntryPoints),
        mci::sendString,       mci::cueFollower,
        mci::prepareFirstOpen, mci::playPreparedOpen,
        mci::dropPreparedOpen, mci::closeAll,
        mci::notifyPending,    mci::takeOutputWarning,
        sound::playLoop,       sound::purge,
        sound::isLooping,
    };
    return &table;
}
