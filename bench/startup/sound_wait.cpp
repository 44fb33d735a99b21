// sound-wait: starts a program (argument list, no shell) and prints, in milliseconds, the time
// from the fork until the first non-silent sample that the sound server's "capture" sink plays;
// then ends it. The sink's monitor is recorded by parec at 44.1 kHz in blocks of about 1 ms.
//
// The time of a sample is taken from its place in the recording, not from when its block was
// read: the recording starts at an instant E, sample n was played at E + n / rate, and every
// block that ends at sample n is read at E + n / rate or later. The earliest such reading bounds
// E from above, and the many blocks read before and after the sound make that bound tight.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kRate = 44100;
constexpr int kLoud = 64;             // a sample above this is sound
constexpr double kSettleMs = 300;     // recording before the program starts
constexpr double kAfterSoundMs = 150; // recording after the sound, to refine the start instant

double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Recording {
    int fd = -1;
    std::int64_t samples = 0; // recorded so far
    double startMs = std::numeric_limits<double>::infinity();
    std::int64_t firstLoud = -1; // index of the first sound sample
    unsigned char odd = 0;
    bool hasOdd = false;

    // Reads what is there within `waitMs`; false at the end of the recording.
    bool read(int waitMs) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return true;
        unsigned char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        const double at = nowMs();
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (!hasOdd) {
                odd = buffer[i];
                hasOdd = true;
                continue;
            }
            hasOdd = false;
            const int value = std::int16_t(std::uint16_t(odd | (buffer[i] << 8)));
            if (firstLoud < 0 && std::abs(value) > kLoud) firstLoud = samples;
            ++samples;
        }
        startMs = std::min(startMs, at - double(samples) * 1000 / kRate);
        return true;
    }
    double sampleMs(std::int64_t index) const { return startMs + double(index) * 1000 / kRate; }
};

pid_t spawn(char** argv, posix_spawn_file_actions_t* actions) {
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv, environ) != 0) return -1;
    return pid;
}

void end(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sound-wait SECONDS PROGRAM [ARG...]\n");
        return 2;
    }
    const double limitMs = std::atof(argv[1]) * 1000;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 2;
    posix_spawn_file_actions_t toPipe;
    posix_spawn_file_actions_init(&toPipe);
    posix_spawn_file_actions_adddup2(&toPipe, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&toPipe, pipeFds[0]);
    char* parec[] = {const_cast<char*>("parec"),
                     const_cast<char*>("-d"),
                     const_cast<char*>("capture.monitor"),
                     const_cast<char*>("--raw"),
                     const_cast<char*>("--format=s16le"),
                     const_cast<char*>("--rate=44100"),
                     const_cast<char*>("--channels=1"),
                     const_cast<char*>("--latency-msec=1"),
                     nullptr};
    const pid_t recorder = spawn(parec, &toPipe);
    close(pipeFds[1]);
    if (recorder < 0) {
        std::fprintf(stderr, "sound-wait: cannot start parec\n");
        return 2;
    }
    Recording rec;
    rec.fd = pipeFds[0];
    // The recording runs steadily, and silently, before the program starts.
    const double settleUntil = nowMs() + kSettleMs;
    while (nowMs() < settleUntil || rec.samples < kRate / 10)
        if (!rec.read(50) || nowMs() > settleUntil + 5000) {
            std::fprintf(stderr, "sound-wait: the recording does not run\n");
            end(recorder);
            return 2;
        }
    if (rec.firstLoud >= 0) {
        std::fprintf(stderr, "sound-wait: the sink is not silent before the start\n");
        end(recorder);
        return 2;
    }

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addclose(&quiet, pipeFds[0]);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const double startMs = nowMs();
    const pid_t child = spawn(argv + 2, &quiet);
    if (child < 0) {
        std::fprintf(stderr, "sound-wait: cannot start %s\n", argv[2]);
        end(recorder);
        return 2;
    }
    double heardAt = 0;
    while (nowMs() < startMs + limitMs) {
        if (!rec.read(5)) break;
        if (rec.firstLoud >= 0 && heardAt == 0) heardAt = nowMs();
        if (heardAt > 0 && nowMs() > heardAt + kAfterSoundMs) break;
    }
    end(child);
    end(recorder);
    if (rec.firstLoud < 0) {
        std::fprintf(stderr, "sound-wait: no sound within %s s\n", argv[1]);
        return 1;
    }
    std::printf("%.1f\n", rec.sampleMs(rec.firstLoud) - startMs);
    return 0;
}
