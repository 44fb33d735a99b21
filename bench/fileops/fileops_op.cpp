// One copy or move through Zarvi's file-operation engine, as a command of its own, so that it
// is timed from outside exactly as cp and mv are: bench-fileops-op copy|move FROM TO
#include <QString>
#include <cstdio>

#include "platform/shell/file_ops.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: bench-fileops-op copy|move FROM TO\n", stderr);
        return 2;
    }
    const QString op = QString::fromLocal8Bit(argv[1]);
    const QString from = QString::fromLocal8Bit(argv[2]), to = QString::fromLocal8Bit(argv[3]);
    using zarvi::shell::Overwrite;
    const zarvi::shell::OpResult r = op == "move"
                                         ? zarvi::shell::moveFile(from, to, Overwrite::Refuse)
                                         : zarvi::shell::copyFile(from, to, Overwrite::Refuse);
    if (!r.ok()) std::fprintf(stderr, "%s\n", qPrintable(r.text));
    return r.ok() ? 0 : 1;
}
