// Moves one file across file systems and stops for good in the middle of the copy, so that the
// test can kill it there: prints "copying" once the first piece is written, then waits.
#include <QCoreApplication>
#include <cstdio>
#include <thread>

#include "platform/shell/file_ops.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
