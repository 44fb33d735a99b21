// An engine module of another release, for tst_modules: its entry answers with an older
// version and no commands.

#include "platform/mci/engine_module.h"

extern "C" __attribute__((visibility("default"))) const zarvi::mci::EngineEntryPoints*
zarvi_engine_entry_points() {
    static const zarvi::mci::EngineEntryPoints table = [] {
        zarvi::mci::EngineEntryPoints older{};
        older.version = "0.0.1";
        older.size = sizeof older;
        return older;
    }();
    return &table;
}
