#pragma once

// libwmf, loaded on the first WMF file rather than at the program's start: the functions the
// metafile loader calls, or null when the library is not installed.

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

namespace zarvi::picture {

struct WmfLibrary {
    decltype(&::wmf_api_create) apiCreate = nullptr;
    decltype(&::wmf_api_destroy) apiDestroy = nullptr;
    decltype(&::wmf_mem_open) memOpen = nullptr;
    decltype(&::wmf_scan) scan = nullptr;
    decltype(&::wmf_display_size) displaySize = nullptr;
    decltype(&::wmf_play) play = nullptr;
    decltype(&::wmf_gd_function) gdFunction = nullptr;
};

// Loads the library once (safe from any thread); null when it or one of its functions is missing.
const WmfLibrary* wmfLibrary();

} // namespace zarvi::picture
