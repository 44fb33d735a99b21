#include "platform/gst/init.h"

#include <gst/gst.h>

namespace zarvi::gst {

bool ensureInitialized() {
    static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
    return ready;
}

} // namespace zarvi::gst
