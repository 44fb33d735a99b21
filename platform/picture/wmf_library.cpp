#include "platform/picture/wmf_library.h"

#include <dlfcn.h>

namespace zarvi::picture {
namespace {

template <typename F> bool bind(void* handle, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

const WmfLibrary* load() {
    // The handle stays open for the rest of the process.
    void* handle = dlopen("libwmf-0.2.so.7", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static WmfLibrary library;
    if (bind(handle, "wmf_api_create", library.apiCreate) &&
        bind(handle, "wmf_api_destroy", library.apiDestroy) &&
        bind(handle, "wmf_mem_open", library.memOpen) && bind(handle, "wmf_scan", library.scan) &&
        bind(handle, "wmf_display_size", library.displaySize) &&
        bind(handle, "wmf_play", library.play) &&
        bind(handle, "wmf_gd_function", library.gdFunction))
        return &library;
    return nullptr;
}

} // namespace

const WmfLibrary* wmfLibrary() {
    static const WmfLibrary* const library = load();
    return library;
}

} // namespace zarvi::picture
