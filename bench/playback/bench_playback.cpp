// Side by side with mpv, on the same generated wave file:
//  - start-up: from starting the player on FILE to the first audio byte reaching its output
//    (each player writes raw audio into a named pipe that this program reads);
//  - processor time (user + sys) of the whole process while a long file plays for 20 s to a
//    clocked null output: for Zarvi the position timer and its device queries.
// Usage: bench_playback [runs] [seconds]. Needs mpv and gst-launch-1.0 on the PATH.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
};

Child spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        envStore.emplace_back(*e);
    for (const std::string& kv : extraEnv) {
        const std::string key = kv.substr(0, kv.find('=') + 1);
        std::erase_if(envStore, [&](const std::string& s) { return s.rfind(key, 0) == 0; });
        envStore.push_back(kv);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : envStore)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Child c;
    if (posix_spawnp(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

// Ends the child and returns its user + sys seconds.
double finish(Child c, int sig = SIGTERM) {
    if (c.pid <= 0) return -1;
    kill(c.pid, sig);
    int status = 0;
    rusage usage{};
    bool reaped = false;
    for (int i = 0; i < 50 && !reaped; ++i) {
        reaped = wait4(c.pid, &status, WNOHANG, &usage) == c.pid;
        if (!reaped) usleep(100000);
    }
    if (!reaped) {
        kill(c.pid, SIGKILL);
        wait4(c.pid, &status, 0, &usage);
    }
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Milliseconds from the start of `args` to the first byte in `fifo`, or -1 after 10 s.
double firstByteMs(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& fifo) {
    unlink(fifo.c_str());
    mkfifo(fifo.c_str(), 0600);
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    const auto t0 = Clock::now();
    Child c = spawn(args, env);
    double ms = -1;
    while (Clock::now() - t0 < std::chrono::seconds(10)) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
            char b[4096];
            if (read(fd, b, sizeof b) > 0) {
                ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                break;
            }
        }
    }
    // Only the moment counted: a player blocked writing into the pipe is not asked to shut
    // down in order.
    finish(c, SIGKILL);
    close(fd);
    unlink(fifo.c_str());
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

int run(const std::vector<std::string>& args) {
    Child c = spawn(args, {});
    int status = 0;
    waitpid(c.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;
    char tmpl[] = "/tmp/zarvi-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string file = dir + "/long.wav";
    const std::string zarvi = std::string(ZARVI_BUILD_DIR) + "/zarvi";
    const int samples = 44100 * (seconds + 10);
    if (run({"gst-launch-1.0", "-q", "audiotestsrc", "freq=440", "samplesperbuffer=4410",
             "num-buffers=" + std::to_string(samples / 4410), "!",
             "audio/x-raw,format=S16LE,channels=2,rate=44100", "!", "wavenc", "!", "filesink",
             "location=" + file}) != 0) {
        std::fprintf(stderr, "cannot generate %s\n", file.c_str());
        return 1;
    }
    // A home of its own: no settings of the user, and no running Zarvi to hand the file to.
    // The pipe is written unbuffered: a buffered filesink would hold back the first 64 KiB.
    const std::vector<std::string> home = {
        "HOME=" + dir, "XDG_CONFIG_HOME=" + dir + "/config", "XDG_RUNTIME_DIR=" + dir + "/run",
        "XDG_DATA_HOME=" + dir + "/data", "QT_QPA_PLATFORM=offscreen"};
    mkdir((dir + "/run").c_str(), 0700);
    const std::string fifo = dir + "/audio.fifo";

    std::vector<double> zStart, mStart;
    for (int i = 0; i < runs; ++i) {
        std::vector<std::string> env = home;
        env.push_back("ZARVI_AUDIO_SINK=audioconvert ! audio/x-raw,format=S16LE ! filesink "
                      "location=" +
                      fifo + " sync=true buffer-mode=unbuffered");
        zStart.push_back(firstByteMs({zarvi, file}, env, fifo));
        mStart.push_back(firstByteMs({"mpv", "--no-config", "--no-video", "--ao=pcm",
                                      "--ao-pcm-waveheader=no", "--ao-pcm-file=" + fifo, file},
                                     home, fifo));
    }

    std::vector<std::string> zEnv = home;
    zEnv.push_back("ZARVI_AUDIO_SINK=fakesink sync=true");
    Child z = spawn({zarvi, file}, zEnv);
    sleep(unsigned(seconds));
    const double zCpu = finish(z);
    Child m = spawn({"mpv", "--no-config", "--no-video", "--ao=null", file}, home);
    sleep(unsigned(seconds));
    const double mCpu = finish(m);

    std::printf("%-44s %10s %10s\n", "", "zarvi", "mpv");
    std::printf("%-44s %10.1f %10.1f\n", "start to first audio byte, median ms", median(zStart),
                median(mStart));
    std::printf("%-44s %10.3f %10.3f\n",
                ("processor time over " + std::to_string(seconds) + " s of playback, s").c_str(),
                zCpu, mCpu);
    std::printf("runs: %d; first-byte samples zarvi:", runs);
    for (double v : zStart)
        std::printf(" %.0f", v);
    std::printf("  mpv:");
    for (double v : mStart)
        std::printf(" %.0f", v);
    std::printf("\n");
    return 0;
}
