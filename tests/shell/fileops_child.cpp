// fileops_child FROM TO: moves one file across file systems and stops for good in the middle
// of the copy, so that the test can kill it there: prints "copying" once the first piece is
// written, then waits.
// fileops_child copy|replace FROM TO: copies the file (replacing TO) and ends, for a test that
// records its system calls.
#include <QCoreApplication>
#include <cstdio>
#include <string_view>
#include <thread>

#include "platform/shell/file_ops.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    namespace shell = zarvi::shell;
    if (argc == 4) {
        const bool replace = std::string_view(argv[1]) == "replace";
        return shell::copyFile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               replace ? shell::Overwrite::Replace : shell::Overwrite::Refuse)
                       .ok()
                   ? 0
                   : 1;
    }
    if (argc != 3) return 2;
    zarvi::shell::OpProgress progress;
    progress.afterChunk = [](qint64) {
        std::fputs("copying\n", stdout);
        std::fflush(stdout);
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    };
    const auto result =
        zarvi::shell::moveFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                               zarvi::shell::Overwrite::Refuse, &progress);
    return result.ok() ? 0 : 1;
}
