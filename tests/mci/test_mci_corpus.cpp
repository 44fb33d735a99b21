// Damaged media of every kind through zarvi-mci: each mutant of the generated fixtures is
// opened, asked about, played for a moment and closed in a zarvi-mci of its own, which must
// exit 0 within a bound: no crash, no hang. ZARVI_CORPUS_SEED replays another corpus;
// ZARVI_CORPUS_MEDIA names a folder of more originals (real media, for local runs); failing
// files are kept in tests/corpus-failures of the build folder.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>
#include <random>

#include "tests/mci/corpus_mutator.h"
#include "tests/mci/fixtures.h"
#include <sys/stat.h>

namespace {

constexpr int kMutantsPerFile = 24; // two of each kind of mutation
constexpr int kBoundMs = 30000;     // a run that takes longer hangs

struct Case {
    QString path;
    QString origin;        // the fixture and the mutation, for the report
    bool mustOpen = false; // an intact media file: a corpus that opens nothing tests nothing
};

QStringList commandsFor(const QString& path) {
    return {"--timeout",
            "0.3",
            QStringLiteral("open \"%1\" alias dede").arg(path),
            "status dede mode",
            "status dede length",
            "status dede position",
            "status dede samplespersec",
            "status dede channels",
            "status dede tempo",
            "capability dede has video",
            "set dede time format samples",
            "status dede length",
            "set dede time format ms",
            "seek dede to end",
            "seek dede to start",
            "play dede notify",
            "status dede mode"};
}

} // namespace

class TstMciCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void damagedMediaNeitherCrashNorHang();
};

void TstMciCorpus::damagedMediaNeitherCrashNorHang() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = dir.filePath("fixtures");
    QString failure;
    QVERIFY2(fixtures::makeAll(base, &failure), qPrintable(failure));
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(QDir(base).filePath("picture.bmp"), "BMP"));

    QStringList originals{"tone.wav", "mono8.wav", "tone.aiff", "tone.aifc",  "tone.au",
                          "tone.mp3", "tone.mp2",  "song.mid",  "song.rmi",   "clip.avi",
                          "clip.mov", "clip.mpg",  "list.m3u",  "picture.bmp"};
    if (qEnvironmentVariableIsSet("ZARVI_CORPUS_MEDIA")) {
        const QDir media(qEnvironmentVariable("ZARVI_CORPUS_MEDIA"));
        for (const QFileInfo& f : media.entryInfoList(QDir::Files, QDir::Name))
            originals << f.absoluteFilePath();
    }
    const QStringList extensions{"wav", "aif", "au",  "mp3", "mid", "rmi",
                                 "avi", "mov", "mpg", "m3u", "bmp"};
    const quint32 seed = qEnvironmentVariableIsSet("ZARVI_CORPUS_SEED")
                             ? qEnvironmentVariable("ZARVI_CORPUS_SEED").toUInt()
                             : 20261224;
    std::mt19937 rng(seed);
    const QString corpusDir = dir.filePath("corpus");
    QVERIFY(QDir().mkpath(corpusDir));
    QList<Case> cases;
    for (const QString& name : originals) {
        QFile in(QDir(base).filePath(name));
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(name));
        const QByteArray bytes = in.readAll();
        const QString extension = QFileInfo(name).suffix();
        cases << Case{in.fileName(), name, extension != "bmp"};
        for (int i = 0; i < kMutantsPerFile; ++i) {
            const corpus::Mutant m = corpus::mutate(bytes, extension, i, rng, extensions);
            const QString path =
                QDir(corpusDir).filePath(QStringLiteral("%1-%2.%3")
                                             .arg(cases.size())
                                             .arg(QFileInfo(name).completeBaseName(), m.extension));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(m.bytes) == m.bytes.size());
            cases << Case{path, name + " " + m.how};
        }
    }
    // Play lists that lead to the damaged files, to themselves, and to what is no file.
    const QString hostile = QDir(corpusDir).filePath("hostile.m3u");
    {
        QFile list(hostile);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("#EXTM3U\n" + cases[1].path.toUtf8() + "\nhostile.m3u\n/dev/zero\n" +
                   corpusDir.toUtf8() + "\nfile:///nonexistent/x.wav\n" + QByteArray(5000, 'a') +
                   ".wav\n");
        cases << Case{hostile, "hostile.m3u"};
    }
    // A named pipe, by name and behind a play list's URI: opening it must not block.
    const QString pipe = QDir(corpusDir).filePath("pipe.wav");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString pipeList = QDir(corpusDir).filePath("pipe.m3u");
    {
        QFile list(pipeList);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("file://" + pipe.toUtf8() + "\n" + pipe.toUtf8() + "\n");
    }
    cases << Case{pipe, "named pipe"} << Case{pipeList, "play list of a named pipe"};

    const QString tool = qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi-mci";
    QVERIFY2(QFileInfo(tool).isExecutable(), qPrintable(tool));
    const int jobs = qEnvironmentVariableIsSet("ZARVI_CORPUS_JOBS")
                         ? qEnvironmentVariableIntValue("ZARVI_CORPUS_JOBS")
                         : std::clamp(2 * QThread::idealThreadCount(), 4, 16);

    // A pool of zarvi-mci runs; each finished or timed-out run is judged.
    QStringList failures;
    qsizetype next = 0;
    int running = 0, opened = 0;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    std::function<void()> startMore = [&] {
        while (running < jobs && next < cases.size()) {
            const Case c = cases[next++];
            auto* p = new QProcess(&loop);
            p->setProcessChannelMode(QProcess::MergedChannels);
            auto* bound = new QTimer(p);
            bound->setSingleShot(true);
            QObject::connect(bound, &QTimer::timeout, p, [p, c, &failures] {
                failures << c.origin + " (" + c.path + "): no exit within the bound";
                p->kill();
            });
            QObject::connect(
                p, &QProcess::finished, &loop,
                [&, p, c, bound](int code, QProcess::ExitStatus status) {
                    const bool hung = !bound->isActive();
                    bound->stop();
                    const QByteArray output = p->readAll();
                    const bool opens = output.startsWith("0\t"); // the reply to the open
                    opened += opens;
                    const bool failed = hung || status != QProcess::NormalExit || code != 0;
                    if (failed && !hung)
                        failures << QStringLiteral("%1 (%2): %3 %4; output ends: %5")
                                        .arg(c.origin, c.path,
                                             status == QProcess::NormalExit ? "exit code"
                                                                            : "crashed, signal",
                                             QString::number(code),
                                             QString::fromUtf8(output.right(400)));
                    else if (c.mustOpen && !opens)
                        failures << c.origin + ": the intact file does not open: " +
                                        QString::fromUtf8(output.left(200));
                    if (failed) {
                        const QString keep =
                            qEnvironmentVariable("ZARVI_BUILD_DIR") + "/tests/corpus-failures";
                        QDir().mkpath(keep);
                        QFile::copy(c.path, keep + "/" + QFileInfo(c.path).fileName());
                    }
                    p->deleteLater();
                    --running;
                    startMore();
                    if (running == 0 && next == cases.size()) loop.quit();
                });
            ++running;
            bound->start(kBoundMs);
            p->start(tool, commandsFor(c.path));
            if (!p->waitForStarted()) {
                failures << c.origin + ": zarvi-mci did not start: " + p->errorString();
                next = cases.size(); // every other run would fail alike
                delete p;
                --running;
                if (running == 0) loop.quit();
                return;
            }
        }
    };
    startMore();
    if (running > 0) loop.exec();
    qInfo("%lld files (seed %u, %d opened) through zarvi-mci in %.1f s, %d at a time", cases.size(),
          seed, opened, clock.elapsed() / 1000.0, jobs);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
}

QTEST_MAIN(TstMciCorpus)
#include "test_mci_corpus.moc"
