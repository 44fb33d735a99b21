// The real program as an MPRIS player on a session bus of the test's own, driven by playerctl
// as media keys and sound menus drive it: what it reports, and what is heard when it is told
// to pause, move on, go back or seek.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "tests/e2e/media_fixtures.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/tagged_media.h"
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

using namespace zarvi::e2e;
using zarvi::testing::PrivateBus;

namespace {

const QString kName = QStringLiteral("org.mpris.MediaPlayer2.zarvi");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

bool near(int hz, int expected) {
    return std::abs(hz - expected) <= expected / 12;
}

QString url(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// playerctl's metadata lines ("zarvi key value") as key -> value.
QMap<QString, QString> fields(const QString& printed) {
    QMap<QString, QString> out;
    for (const QString& line : printed.split('\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.simplified().split(' ');
        if (words.size() >= 3) out.insert(words[1], words.mid(2).join(' '));
    }
    return out;
}

} // namespace

class TstE2eMpris : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<PrivateBus> bus_;
    QString capture_;
    int captureFd_ = -1;
    QList<QProcess*> started_;
    QList<QPair<QString, QVariant>> changes_; // the player's announced properties, in order
    QList<qlonglong> seeks_;
    QStringList owners_;      // each new owner of the name; "" when it was let go
    QList<qint64> ownerPids_; // the process of each new owner, asked at once (-1: gone)

    QString path(const QString& sub) const { return dir_.filePath(sub); }

    void writeSettings(const QByteArray& options) {
        QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Zarvi");
        QFile conf(settingsFile());
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write("[Options]\nStartup=0\nImages=1\n" + options);
    }
    static QString settingsFile() {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Zarvi/Zarvi.conf";
    }

    // Zarvi with its sound going to the capture file, through a descriptor it inherits: a
    // file sink would empty the file at each seek.
    QProcess* zarvi(const QStringList& args) {
        auto* p = new QProcess(this);
        if (captureFd_ >= 0) ::close(captureFd_);
        captureFd_ = ::open(QFile::encodeName(capture_).constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZARVI_AUDIO_SINK", captureSinkDescription(captureFd_));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(qEnvironmentVariable("ZARVI_BUILD_DIR") + "/zarvi", args);
        started_ << p;
        return p;
    }
    static void end(QProcess* p) {
        if (p->state() != QProcess::NotRunning) ::kill(pid_t(p->processId()), SIGTERM);
        if (!p->waitForFinished(10000)) p->kill();
        p->waitForFinished(5000);
    }

    // playerctl on our player; its standard output, trimmed.
    static QString ctl(const QStringList& args, int* exitCode = nullptr) {
        QProcess p;
        p.start("playerctl", QStringList{"-p", "zarvi"} + args);
        const bool done = p.waitForFinished(15000);
        if (exitCode) *exitCode = done ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    static bool playerShows() {
        QProcess p;
        p.start("playerctl", {"-l"});
        p.waitForFinished(15000);
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n').contains("zarvi");
    }
    static QVariant property(const QString& name) {
        QDBusMessage get =
            QDBusMessage::createMethodCall(kName, kPath, "org.freedesktop.DBus.Properties", "Get");
        get << kPlayer << name;
        const QDBusReply<QDBusVariant> reply = QDBusConnection::sessionBus().call(get);
        return reply.isValid() ? reply.value().variant() : QVariant();
    }
    static QDBusMessage call(const QString& interface, const QString& method,
                             const QVariantList& args = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(kName, kPath, interface, method);
        message.setArguments(args);
        return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
    }
    int heardMs() const { return int(QFileInfo(capture_).size() / 2 * 1000 / kCaptureRate); }
    // Whether an announced Metadata held `key` (the map arrives still marshalled).
    bool announcedMetadataWith(const QString& key) const {
        for (const auto& [n, v] : changes_)
            if (n == "Metadata" && qdbus_cast<QVariantMap>(v.value<QDBusArgument>()).contains(key))
                return true;
        return false;
    }
    static QByteArray contentsOfUrl(const QString& fileUrl) {
        QFile f(QUrl(fileUrl).toLocalFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool announced(const QString& name, const QVariant& value = {}) const {
        for (const auto& [n, v] : changes_)
            if (n == name && (!value.isValid() || v == value)) return true;
        return false;
    }

public Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList&) {
        if (interface != kPlayer) return;
        for (auto it = changed.begin(); it != changed.end(); ++it)
            changes_.append({it.key(), it.value()});
    }
    void seeked(qlonglong position) { seeks_ << position; }
    void nameOwnerChanged(const QString& name, const QString&, const QString& owner) {
        if (name != kName) return;
        owners_ << owner;
        if (owner.isEmpty()) return;
        const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(owner);
        ownerPids_ << (pid.isValid() ? qint64(pid.value()) : -1);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        bus_ = std::make_unique<PrivateBus>(); // before the first D-Bus call of this process
        QVERIFY(bus_->isValid());
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.isConnected());
        QVERIFY(bus.connect(QString(), kPath, "org.freedesktop.DBus.Properties",
                            "PropertiesChanged", this,
                            SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        QVERIFY(bus.connect(QString(), kPath, kPlayer, "Seeked", this, SLOT(seeked(qlonglong))));
        QVERIFY(bus.connect("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "NameOwnerChanged", this,
                            SLOT(nameOwnerChanged(QString, QString, QString))));

        for (const char* sub : {"three", "long", "kinds", "pictures"})
            QDir().mkpath(path(sub));
        QVERIFY(writeTone(path("three/a.wav"), 440, 2000));
        QVERIFY(writeTone(path("three/b.wav"), 660, 2000));
        QVERIFY(writeTone(path("three/c.wav"), 880, 2000));
        QVERIFY(writeTone(path("long/long.wav"), 440, 3000));
        QVERIFY(writeTone(path("kinds/a.wav"), 440, 600));
        QVERIFY(writeMidi(path("kinds/b.mid"), 72, 500));
        QVERIFY(writeImage(path("kinds/c.bmp"), 64, 48));
        QVERIFY(writeImage(path("pictures/p1.bmp"), 32, 32));
        QVERIFY(writeImage(path("pictures/p2.bmp"), 32, 32));
    }
    // A test that failed halfway leaves no Zarvi behind for the next one to hand over to.
    void cleanup() {
        for (QProcess* p : std::exchange(started_, {}))
            end(p);
    }
    void cleanupTestCase() {
        if (captureFd_ >= 0) ::close(captureFd_);
        bus_.reset();
    }

    void reportsEachKindOfFileAndTheLoopModeAndQuits() {
        writeSettings("Auto=0\nAutoPlay=0\n");
        capture_ = path("kinds.raw");
        QProcess* z = zarvi({path("kinds")});
        QTRY_VERIFY_WITH_TIMEOUT(playerShows(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"status"}), QStringLiteral("Stopped"), 10000);

        QString printed = ctl({"metadata"});
        qInfo("wave:\n%s", qPrintable(printed));
        QMap<QString, QString> m = fields(printed);
        QCOMPARE(m.value("xesam:url"), url(path("kinds/a.wav")));
        QCOMPARE(m.value("xesam:title"), QStringLiteral("a.wav"));
        QCOMPARE(m.value("mpris:length"), QStringLiteral("600000"));
        QVERIFY(m.value("mpris:trackid").startsWith("'/org/zarvi/"));
        QVERIFY(!m.contains("mpris:artUrl"));
        const QString waveTrack = m.value("mpris:trackid");

        changes_.clear();
        ctl({"next"});
        QTRY_COMPARE_WITH_TIMEOUT(fields(ctl({"metadata"})).value("xesam:title"),
                                  QStringLiteral("b.mid"), 10000);
        printed = ctl({"metadata"});
        qInfo("MIDI:\n%s", qPrintable(printed));
        m = fields(printed);
        QVERIFY2(m.value("mpris:length").toLongLong() >= 400000, qPrintable(printed));
        QVERIFY(m.value("mpris:trackid") != waveTrack);
        QTRY_VERIFY(announced("Metadata"));

        ctl({"next"});
        QTRY_COMPARE_WITH_TIMEOUT(fields(ctl({"metadata"})).value("xesam:title"),
                                  QStringLiteral("c.bmp"), 10000);
        printed = ctl({"metadata"});
        qInfo("image:\n%s", qPrintable(printed));
        m = fields(printed);
        QCOMPARE(m.value("mpris:artUrl"), url(path("kinds/c.bmp")));
        QVERIFY(!m.contains("mpris:length"));
        QCOMPARE(property("CanSeek"), QVariant(false));
        QCOMPARE(property("CanGoNext"), QVariant(false)); // the last file, no wrap-around
        QCOMPARE(property("CanGoPrevious"), QVariant(true));
        QCOMPARE(ctl({"status"}), QStringLiteral("Stopped")); // no auto advance: it stays

        QCOMPARE(ctl({"loop"}), QStringLiteral("None"));
        ctl({"loop", "Track"});
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"loop"}), QStringLiteral("Track"), 10000);
        QTRY_VERIFY(announced("LoopStatus", QStringLiteral("Track")));
        ctl({"loop", "None"});
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"loop"}), QStringLiteral("None"), 10000);
        ctl({"loop", "Track"});
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"loop"}), QStringLiteral("Track"), 10000);

        // Quit goes through the normal shutdown: the loop mode set remotely is stored.
        QCOMPARE(call("org.mpris.MediaPlayer2", "Quit").type(), QDBusMessage::ReplyMessage);
        QVERIFY(z->waitForFinished(15000));
        QCOMPARE(z->exitCode(), 0);
        QFile conf(settingsFile());
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QByteArray written = conf.readAll();
        QVERIFY2(written.contains("Loop=1\n") && written.contains("Width="), written.constData());
        QTRY_VERIFY(!owners_.isEmpty() && owners_.last().isEmpty()); // the name went with it
    }

    void tagsAndCoverArtReachTheMetadata() {
        using zarvi::testing::Tagging;
        QDir().mkpath(path("tagged"));
        QDir().mkpath(path("covered"));
        const QByteArray png = zarvi::testing::writeCoverPng(path("art.png"));
        QVERIFY(!png.isEmpty());
        const QStringList files{"a.mp3", "b.flac", "c.opus", "d.m4a"};
        for (const QString& name : files)
            QVERIFY(
                zarvi::testing::writeTagged(path("tagged/") + name, Tagging{}, path("art.png")));
        // Nothing embedded: the folder's own cover stands in.
        QVERIFY(zarvi::testing::writeTagged(path("covered/song.mp3"), Tagging{}));
        const QByteArray folderPng = zarvi::testing::writeCoverPng(path("covered/Cover.png"), 20);

        writeSettings("Auto=0\nAutoPlay=0\nOther=1\nOtherTypes=flac opus m4a\n");
        capture_ = path("tagged.raw");
        changes_.clear();
        QProcess* z = zarvi({path("tagged")});
        QTRY_VERIFY_WITH_TIMEOUT(playerShows(), 20000);
        const Tagging want;
        for (int i = 0; i < files.size(); ++i) {
            if (i > 0) ctl({"next"});
            const QString file = path("tagged/") + files[i];
            QTRY_VERIFY_WITH_TIMEOUT(fields(ctl({"metadata"})).value("xesam:url") == url(file) &&
                                         fields(ctl({"metadata"})).contains("xesam:album"),
                                     10000);
            const QString printed = ctl({"metadata"});
            qInfo("%s:\n%s", qPrintable(files[i]), qPrintable(printed));
            const QMap<QString, QString> m = fields(printed);
            QCOMPARE(m.value("xesam:title"), want.title);
            QCOMPARE(m.value("xesam:artist"), want.artist);
            QCOMPARE(m.value("xesam:album"), want.album);
            QCOMPARE(m.value("xesam:trackNumber"), QString::number(want.track));
            QCOMPARE(m.value("xesam:genre"), want.genre);
            QCOMPARE(m.value("xesam:contentCreated"),
                     QString::number(want.year) + "-01-01T00:00:00");
            const QString art = m.value("mpris:artUrl");
            QVERIFY2(art.startsWith(url(qEnvironmentVariable("XDG_CACHE_HOME") + "/zarvi/art/")),
                     qPrintable(art));
            QCOMPARE(contentsOfUrl(art), png);
        }
        // The clients heard of the tags without asking again.
        QTRY_VERIFY(announcedMetadataWith("xesam:album") && announcedMetadataWith("mpris:artUrl"));

        ctl({"open", url(path("covered/song.mp3"))});
        QTRY_VERIFY_WITH_TIMEOUT(fields(ctl({"metadata"})).value("mpris:artUrl") ==
                                     url(path("covered/Cover.png")),
                                 10000);
        QCOMPARE(contentsOfUrl(fields(ctl({"metadata"})).value("mpris:artUrl")), folderPng);
        QCOMPARE(fields(ctl({"metadata"})).value("xesam:title"), want.title);
        end(z);
    }

    void transportCommandsAreHeard() {
        writeSettings("Auto=0\nAutoPlay=1\n");
        capture_ = path("transport.raw");
        QProcess* z = zarvi({path("three")});
        QTRY_VERIFY_WITH_TIMEOUT(playerShows(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"status"}), QStringLiteral("Playing"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(heardMs() >= 300, 10000);

        ctl({"play-pause"});
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"status"}), QStringLiteral("Paused"), 10000);
        const int atPause = heardMs();
        QTest::qWait(500);
        QVERIFY2(heardMs() - atPause <= 150, qPrintable(QString::number(heardMs() - atPause)));
        ctl({"play-pause"});
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"status"}), QStringLiteral("Playing"), 10000);

        int before = heardMs();
        ctl({"next"});
        QTRY_COMPARE_WITH_TIMEOUT(fields(ctl({"metadata"})).value("xesam:title"),
                                  QStringLiteral("b.wav"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(heardMs() - before >= 700, 10000);
        before = heardMs();
        ctl({"previous"});
        QTRY_COMPARE_WITH_TIMEOUT(fields(ctl({"metadata"})).value("xesam:title"),
                                  QStringLiteral("a.wav"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(heardMs() - before >= 700, 10000);
        end(z);

        const QVector<ToneRun> runs = toneRuns(readCapture(capture_));
        QVector<int> order;
        for (const ToneRun& r : runs)
            if (r.hz && r.milliseconds >= 300) order << r.hz;
        QVERIFY2(order.size() == 3 && near(order[0], 440) && near(order[1], 660) &&
                     near(order[2], 440),
                 qPrintable(describe(runs)));
    }

    void positionAndSeeking() {
        writeSettings("Auto=0\nAutoPlay=1\n");
        capture_ = path("seek.raw");
        QProcess* z = zarvi({path("long")});
        QTRY_VERIFY_WITH_TIMEOUT(playerShows(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"status"}), QStringLiteral("Playing"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(heardMs() >= 200, 10000);
        const double at = ctl({"position"}).toDouble();
        QVERIFY2(at > 0 && at < 3, qPrintable(QString::number(at)));

        seeks_.clear();
        ctl({"position", "1+"}); // Seek, relative
        QTRY_COMPARE_WITH_TIMEOUT(seeks_.size(), 1, 10000);
        QVERIFY2(seeks_[0] >= 1100000 && seeks_[0] < 2900000,
                 qPrintable(QString::number(seeks_[0])));
        QVERIFY(ctl({"position"}).toDouble() * 1000000 >= seeks_[0] - 1000);

        ctl({"position", "2.8"}); // SetPosition on the current track
        QTRY_COMPARE_WITH_TIMEOUT(seeks_.size(), 2, 10000);
        QCOMPARE(seeks_[1], 2800000LL);
        // the rest of the file is short: it ends, and nothing plays on (no auto advance)
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"status"}), QStringLiteral("Stopped"), 10000);
        QTRY_VERIFY(announced("PlaybackStatus", QStringLiteral("Stopped")));
        end(z);

        int heard440 = 0;
        const QVector<ToneRun> runs = toneRuns(readCapture(capture_));
        for (const ToneRun& r : runs)
            if (near(r.hz, 440)) heard440 += r.milliseconds;
        // three seconds of tone without the seeks
        QVERIFY2(heard440 >= 300 && heard440 <= 2500, qPrintable(describe(runs)));
    }

    void aPictureIsPlayingWhileItAdvances() {
        writeSettings("Auto=1\nAutoPlay=1\nWrapAround=1\nImageDelay=1000\n");
        capture_ = path("pictures.raw");
        QProcess* z = zarvi({path("pictures")});
        QTRY_VERIFY_WITH_TIMEOUT(playerShows(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"status"}), QStringLiteral("Playing"), 10000);
        QCOMPARE(property("CanSeek"), QVariant(false));
        QCOMPARE(property("CanPause"), QVariant(false));
        QTRY_COMPARE_WITH_TIMEOUT(fields(ctl({"metadata"})).value("mpris:artUrl"),
                                  url(path("pictures/p2.bmp")), 10000);

        ctl({"stop"}); // as Esc in the window: the pictures stay where they are
        QTRY_COMPARE_WITH_TIMEOUT(ctl({"status"}), QStringLiteral("Stopped"), 10000);
        const QString shown = fields(ctl({"metadata"})).value("xesam:title");
        QTest::qWait(2500);
        QCOMPARE(fields(ctl({"metadata"})).value("xesam:title"), shown);
        end(z);
    }

    void opensOnlyExistingLocalFiles() {
        writeSettings("Auto=0\nAutoPlay=0\n");
        capture_ = path("open.raw");
        QProcess* z = zarvi({path("three")});
        QTRY_VERIFY_WITH_TIMEOUT(playerShows(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(fields(ctl({"metadata"})).value("xesam:title"),
                                  QStringLiteral("a.wav"), 10000);
        // Sent as they are: playerctl would make a local URI of the last one.
        for (const QString& refused :
             {QStringLiteral("https://example.org/b.mid"),
              QStringLiteral("nosuchscheme://host/b.mid"), url(path("kinds/none.wav")),
              QStringLiteral("file://elsewhere") + path("kinds/b.mid"), path("kinds/b.mid")}) {
            const QDBusMessage reply = call(kPlayer, "OpenUri", {refused});
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        }
        QCOMPARE(fields(ctl({"metadata"})).value("xesam:title"), QStringLiteral("a.wav"));
        int code = -1;
        ctl({"open", url(path("kinds/b.mid"))}, &code);
        QCOMPARE(code, 0);
        QTRY_COMPARE_WITH_TIMEOUT(fields(ctl({"metadata"})).value("xesam:url"),
                                  url(path("kinds/b.mid")), 10000);
        end(z);
    }

    void aSecondStartNeverTakesTheName() {
        writeSettings("Auto=0\nAutoPlay=0\n");
        capture_ = path("two.raw");
        // Nobody holds the name, and what the bus said of earlier owners has all been heard:
        // its answer comes after every signal it sent before.
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY_WITH_TIMEOUT(!bus->isServiceRegistered(kName).value(), 10000);
        QCoreApplication::sendPostedEvents();
        owners_.clear();
        ownerPids_.clear();
        QProcess* one = zarvi({path("three")});
        QProcess* two = zarvi({path("long")});
        QTRY_VERIFY_WITH_TIMEOUT(
            one->state() == QProcess::NotRunning || two->state() == QProcess::NotRunning, 20000);
        QProcess* ended = one->state() == QProcess::NotRunning ? one : two;
        QProcess* running = ended == one ? two : one;
        QCOMPARE(ended->exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(playerShows(), 20000);
        QTest::qWait(500); // time for a late claim to show
        QCOMPARE(running->state(), QProcess::Running);

        const QString owner = bus->serviceOwner(kName);
        QCOMPARE(qint64(bus->servicePid(kName).value()), running->processId());
        // one owner from the start, never another, and never the start that ended
        QVERIFY2(owners_ == QStringList{owner}, qPrintable(owners_.join(", ") + " / " + owner));
        QCOMPARE(ownerPids_, QList<qint64>{running->processId()});
        end(running);
        QTRY_COMPARE(owners_, (QStringList{owner, QString()}));
    }
};

QTEST_GUILESS_MAIN(TstE2eMpris)
#include "tst_e2e_mpris.moc"
