// Twenty starts of the real program at the same moment, with and without a window already
// running: one window, every path opened in it exactly once, and the last one is shown.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "tests/e2e/media_fixtures.h"
#include <signal.h>

using namespace zarvi::e2e;

class TstE2eHandOver : public QObject {
    Q_OBJECT
    QTemporaryDir media_;
    std::unique_ptr<QTemporaryDir> home_;
    QStringList folders_;

    std::unique_ptr<QProcess> start(const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home_->filePath("config"));
        env.insert("XDG_RUNTIME_DIR", home_->filePath("run"));
        env.insert("ZARVI_TRACE_OPEN", "1");
        env.insert("ZARVI_BENCH_FIRST_PAINT", "1");
        p->setProcessEnvironment(env);
        p->start(qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi", args);
        return p;
    }

    // The paths the window reports opening, in order.
    static QStringList opened(const QByteArray& out) {
        QStringList paths;
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith("open ")) paths << QString::fromUtf8(line.mid(5));
        return paths;
    }

    static QString recentFolder1(const QString& conf) {
        QFile f(conf);
        if (!f.open(QIODevice::ReadOnly)) return QString();
        const QByteArray text = f.readAll();
        const qsizetype at = text.indexOf("\n1=");
        return at < 0 ? QString() : QString::fromUtf8(text.mid(at + 3).split('\n').first());
    }

    // Starts the twenty at once, then checks what the one window (`window`, or the start
    // among them that became it) opened.
    void stress(QProcess* running) {
        std::vector<std::unique_ptr<QProcess>> starts;
        for (const QString& folder : folders_)
            starts.push_back(start({folder}));
        QProcess* window = running;
        QByteArray windowOut;
        QDeadlineTimer deadline(90000);
        // Every start but the window ends, with status 0 and without a window of its own.
        for (;;) {
            int ended = 0;
            for (auto& p : starts) {
                p->waitForFinished(0);
                if (p->state() != QProcess::NotRunning) continue;
                QCOMPARE(p->exitStatus(), QProcess::NormalExit);
                QCOMPARE(p->exitCode(), 0);
                ++ended;
            }
            if (ended == int(starts.size()) - (running ? 0 : 1)) break;
            QVERIFY2(!deadline.hasExpired(), "the starts did not end");
            QTest::qWait(20);
        }
        for (auto& p : starts) {
            if (p->state() == QProcess::NotRunning) {
                QVERIFY(!p->readAllStandardOutput().contains("first-paint"));
            } else {
                QVERIFY2(!window, "two windows");
                window = p.get();
            }
        }
        QVERIFY(window);
        while (opened(windowOut).size() < folders_.size() && !deadline.hasExpired()) {
            window->waitForReadyRead(100);
            windowOut += window->readAllStandardOutput();
        }
        QTest::qWait(500); // nothing more comes
        windowOut += window->readAllStandardOutput();
        QVERIFY2(window->state() == QProcess::Running,
                 qPrintable(QStringLiteral("ended with %1: %2")
                                .arg(window->exitCode())
                                .arg(QString::fromLocal8Bit(window->readAllStandardError()))));
        ::kill(pid_t(window->processId()), SIGTERM);
        QVERIFY(window->waitForFinished(20000));
        windowOut += window->readAllStandardOutput();

        const QStringList order = opened(windowOut);
        QStringList sorted = order;
        sorted.sort();
        QStringList expected = folders_;
        expected.sort();
        QCOMPARE(sorted, expected);
        // The last one handed over is the folder the window was left on.
        QCOMPARE(recentFolder1(home_->filePath("config/Zarvi/Zarvi.conf")), order.last());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(media_.isValid());
        for (int i = 0; i < 20; ++i) {
            const QString folder =
                media_.filePath(QStringLiteral("folder %1").arg(i, 2, 10, QChar('0')));
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(writeTone(folder + "/tone.wav", 440 + 20 * i, 100));
            folders_ << folder;
        }
    }

    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(home_->filePath("config/Zarvi")));
        QVERIFY(QDir().mkpath(home_->filePath("run")));
        QFile::setPermissions(home_->filePath("run"), QFileDevice::ReadOwner |
                                                          QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner);
        QFile conf(home_->filePath("config/Zarvi/Zarvi.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[Options]\nAuto=0\n");
    }

    void twentyStartsWithAWindowRunning() {
        auto window = start({});
        QByteArray out;
        QDeadlineTimer deadline(20000);
        while (!out.contains("first-paint") && !deadline.hasExpired())
            if (window->waitForReadyRead(200)) out += window->readAllStandardOutput();
        QVERIFY(out.contains("first-paint"));
        stress(window.get());
    }

    void twentyStartsWithNoWindow() { stress(nullptr); }
};

QTEST_GUILESS_MAIN(TstE2eHandOver)
#include "tst_e2e_handover.moc"
