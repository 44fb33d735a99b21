#pragma once
// Helpers for the tests that run the setup programs as processes: the boxes they would have
// shown (ZARVI_TEST_BOX_LOG) and waiting for a program that was started without being waited for.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>
#include <functional>

namespace zarvi::testing {

struct LoggedBox {
    QString caption, icon, buttons, text;
};

inline QList<LoggedBox> readBoxLog(const QString& path) {
    QList<LoggedBox> boxes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return boxes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        const QStringList parts = QString::fromUtf8(line).split(u'\t');
        if (parts.size() != 4) continue;
        boxes.append({parts[0], parts[1], parts[2], QString(parts[3]).replace("\\n", "\n")});
    }
    return boxes;
}

inline bool waitUntil(const std::function<bool()>& done, int ms = 15000) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (done()) return true;
        QTest::qWait(20);
    }
    return done();
}

// The environment of a setup program under test: boxes logged to `boxLog` and answered with
// `answer`, a user install into `home` with the XDG folders left to their defaults.
inline QProcessEnvironment setupEnvironment(const QString& boxLog, const QString& answer,
                                            const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZARVI_TEST_BOX_LOG", boxLog);
    env.insert("ZARVI_TEST_BOX_ANSWER", answer);
    env.insert("HOME", home);
    env.insert("ZARVI_INSTALL_SCOPE", "user");
    env.remove("XDG_DATA_HOME");
    env.remove("XDG_CONFIG_HOME");
    return env;
}

} // namespace zarvi::testing
