#include "setup/inf/desktop_cache.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zarvi::inf {

namespace {
constexpr auto kToolBound = std::chrono::seconds(20);
}

bool refreshDesktopCache(const std::string& folder) {
    std::string tool = "update-desktop-database";
    std::string quiet = "--quiet";
    std::string target = folder;
    char* argv[] = {tool.data(), quiet.data(), target.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, tool.c_str(), nullptr, nullptr, argv, environ) != 0)
        return true; // not installed: there is no cache to keep up to date
    const auto deadline = std::chrono::steady_clock::now() + kToolBound;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace zarvi::inf
