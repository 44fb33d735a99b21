// cpu-used: starts a program (argument list, no shell), lets it run for SECONDS and kills it.
// Prints the processor time (user + sys, all its threads, in seconds) it used from its start,
// its wake-ups per second after the first SETTLE seconds: the voluntary context switches of
// its threads between then and the end (each one a sleep that something ended), and the
// milliseconds of processor time per second its threads used over that span (once it plays).
// Usage: cpu-used SECONDS SETTLE PROGRAM [ARG...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct ThreadCounts {
    long long switches = 0; // voluntary context switches
    long long runNs = 0;    // time on a processor
};

// The counts of each thread of `pid`, by thread id.
std::map<std::string, ThreadCounts> countsByThread(pid_t pid) {
    std::map<std::string, ThreadCounts> counts;
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        ThreadCounts& c = counts[task.path().filename()];
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                c.switches = std::atoll(line.c_str() + 24);
        std::ifstream(task.path() / "schedstat") >> c.runNs;
    }
    return counts;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: cpu-used SECONDS SETTLE PROGRAM [ARG...]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]), settle = std::atof(argv[2]);
    if (!(seconds > settle && settle >= 0)) {
        std::fprintf(stderr, "cpu-used: SECONDS must be above SETTLE\n");
        return 2;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[3], &actions, nullptr, argv + 3, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        std::fprintf(stderr, "cpu-used: cannot start %s\n", argv[3]);
        return 1;
    }
    using namespace std::chrono;
    const auto start = steady_clock::now();
    std::this_thread::sleep_until(start + duration<double>(settle));
    const auto before = countsByThread(pid);
    std::this_thread::sleep_until(start + duration<double>(seconds));
    const auto after = countsByThread(pid);
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    long long wakes = 0, runNs = 0; // threads that lived through the whole span
    for (const auto& [thread, count] : after)
        if (const auto it = before.find(thread); it != before.end()) {
            wakes += count.switches - it->second.switches;
            runNs += count.runNs - it->second.runNs;
        }
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const double span = seconds - settle;
    std::printf("%.3f %.1f %.2f\n", cpu, double(wakes) / span, double(runNs) / 1e6 / span);
    return 0;
}
