// Start-up of the zarvi program as a whole process: from exec to the window's first paint, and
// from exec to the end of the normal shutdown. Usage: bench-startup ZARVI [RUNS]
// Run it inside a display (xvfb-run) for the real window system, or with
// QT_QPA_PLATFORM=offscreen. The settings folder is a fresh temporary one per run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

struct Run {
    double firstPaintMs = -1;
    double totalMs = -1;
};

Run runOnce(const char* zarvi) {
    char home[] = "/tmp/zarvi-bench-XXXXXX";
    if (!mkdtemp(home)) return {};
    int out[2];
    if (pipe(out) != 0) return {};
    const long long start = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        setenv("XDG_CONFIG_HOME", home, 1);
        setenv("ZARVI_BENCH_FIRST_PAINT", "1", 1);
        setenv("ZARVI_BENCH_QUIT", "1", 1);
        execl(zarvi, zarvi, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Run r;
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.totalMs = (nowNs() - start) / 1e6;
    const auto at = text.find("first-paint ");
    if (at != std::string::npos)
        r.firstPaintMs = (std::atoll(text.c_str() + at + 12) - start) / 1e6;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return r;
}

void report(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::printf("%-28s min %7.1f ms  median %7.1f ms  max %7.1f ms  (%zu runs)\n", what, v.front(),
                v[v.size() / 2], v.back(), v.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH-TO-ZARVI [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    runOnce(argv[1]); // warm the caches
    std::vector<double> paint, total;
    for (int i = 0; i < runs; ++i) {
        const Run r = runOnce(argv[1]);
        if (r.firstPaintMs < 0) {
            std::fprintf(stderr, "run %d: no first paint reported\n", i);
            return 1;
        }
        paint.push_back(r.firstPaintMs);
        total.push_back(r.totalMs);
    }
    report("start-up to first paint", paint);
    report("start-up plus shutdown", total);
    return 0;
}
