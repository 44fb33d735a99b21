#include "platform/launch/launch.h"

#include <cerrno>
#include <csignal>

#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace zarvi::launch {

namespace {

int answerFor(int error) {
    switch (error) {
    case 0:
        return kStarted;
    case ENOENT:
    case ENOTDIR:
        return kNotFound;
    case EACCES:
    case EPERM:
        return kAccessDenied;
    case ENOMEM:
    case EAGAIN:
        return kOutOfMemory;
    default:
        return kFailed;
    }
}

} // namespace

std::string ownFolder() {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
    buffer.resize(static_cast<size_t>(n));
    const size_t slash = buffer.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : buffer.substr(0, slash);
}

int startBesideOrOnPath(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty() || program.find('/') != std::string::npos) return kNotFound;

    std::vector<std::string> argStore;
    argStore.reserve(args.size() + 1);
    argStore.push_back(program);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) return kOutOfMemory;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // A session of its own: closing the terminal the caller ran in does not end the program.
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int error = 0;
    const std::string folder = ownFolder();
    const std::string beside = folder.empty() ? std::string() : folder + "/" + program;
    if (!beside.empty() && ::access(beside.c_str(), X_OK) == 0)
        error = posix_spawn(&pid, beside.c_str(), nullptr, &attr, argv.data(), environ);
    else
        error = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return answerFor(error);
}

} // namespace zarvi::launch
