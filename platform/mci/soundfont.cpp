#include "platform/mci/soundfont.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <dlfcn.h>

namespace zarvi::mci {

std::vector<std::string> soundfontFolders() {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("ZARVI_SOUNDFONT_PATH")) {
        std::string_view rest = path;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            if (colon) folders.emplace_back(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        return folders;
    }
    if (const char* home = std::getenv("HOME"))
        folders.push_back(std::string(home) + "/.local/share/soundfonts");
    for (const char* f : {"/usr/share/sounds/sf2", "/usr/share/soundfonts", "/usr/share/sounds/sf3",
                          "/usr/local/share/soundfonts", "/usr/share/sounds/soundfonts"})
        folders.emplace_back(f);
    return folders;
}

std::string findSoundfont() {
    namespace fs = std::filesystem;
    static constexpr std::string_view kPreferred[] = {"FluidR3_GM.sf2", "TimGM6mb.sf2",
                                                      "default-GM.sf2", "default.sf2"};
    const std::vector<std::string> folders = soundfontFolders();
    for (const std::string& folder : folders)
        for (std::string_view name : kPreferred) {
            std::error_code ec;
            const fs::path p = fs::path(folder) / name;
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string ext = entry.path().extension().string();
            if ((ext == ".sf2" || ext == ".SF2" || ext == ".sf3") && entry.is_regular_file(ec))
                found.push_back(entry.path().string());
        }
        if (!found.empty()) return *std::min_element(found.begin(), found.end());
    }
    return {};
}

void loadSoundfontsOnThisThread() {
    // Looked up in the OpenMP runtime the synthesizer brought in, never loaded by us.
    using SetThreads = void (*)(int);
    static const SetThreads setThreads = []() -> SetThreads {
        void* runtime = dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD);
        return runtime ? reinterpret_cast<SetThreads>(dlsym(runtime, "omp_set_num_threads"))
                       : nullptr;
    }();
    if (setThreads) setThreads(1);
}

} // namespace zarvi::mci
