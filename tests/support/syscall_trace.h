#pragma once
// The system calls a program makes, as strace records them: for tests of the order of calls
// that no result shows (data flushed to disk before it gets its name).

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace zarvi::testing {

struct TracedCall {
    QByteArray name;
    QByteArray arguments; // as strace prints them, without the parentheses
    QByteArray result;    // "0", "5", "-1 EEXIST (File exists)"...
};

struct Trace {
    QList<TracedCall> calls;
    QString problem;                 // why nothing could be traced; empty when it worked
    bool refusedByTheSystem = false; // ptrace is not allowed here

    // The first call at or after `from` named `name` whose arguments contain `part`; -1 if none.
    qsizetype find(const QByteArray& name, const QByteArray& part = {}, qsizetype from = 0) const {
        for (qsizetype i = from; i < calls.size(); ++i)
            if (calls[i].name == name && calls[i].arguments.contains(part)) return i;
        return -1;
    }
    // The first call at or after `from` named `name` with exactly these arguments; -1 if none.
    qsizetype findExactly(const QByteArray& name, const QByteArray& arguments,
                          qsizetype from = 0) const {
        for (qsizetype i = from; i < calls.size(); ++i)
            if (calls[i].name == name && calls[i].arguments == arguments) return i;
        return -1;
    }
};

// Runs `program` under strace, recording the calls named in `names`, and waits for it.
inline Trace traceCalls(const QString& program, const QStringList& arguments,
                        const QStringList& names) {
    Trace trace;
    QTemporaryDir dir;
    const QString log = dir.filePath("trace");
    QProcess strace;
    strace.setProcessChannelMode(QProcess::MergedChannels);
    strace.start("strace", QStringList{"-f", "-qq", "-o", log, "-e", "trace=" + names.join(','),
                                       "--", program} +
                               arguments);
    if (!strace.waitForStarted(10000)) {
        trace.problem = "strace did not start: " + strace.errorString();
        return trace;
    }
    strace.waitForFinished(60000);
    const QByteArray said = strace.readAll();
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        trace.problem = "strace recorded nothing: " + QString::fromLocal8Bit(said);
        trace.refusedByTheSystem = said.contains("ptrace") || said.contains("not permitted");
        return trace;
    }
    // "PID name(arguments) = result"; a call interrupted by another thread's is skipped.
    static const QRegularExpression line(R"(^(?:\d+ +)?(\w+)\((.*)\) += (.*)$)");
    for (const QByteArray& text : file.readAll().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(text));
        if (m.hasMatch())
            trace.calls.append(
                {m.captured(1).toLatin1(), m.captured(2).toLatin1(), m.captured(3).toLatin1()});
    }
    return trace;
}

} // namespace zarvi::testing
