#include <QtTest>

#include "platform/instance/instance.h"
#include "platform/instance/instance_channel.h"
#include "platform/instance/unix_socket.h"
#include "platform/settings/settings.h"
#include "platform/shell/local_name.h"
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace inst = zarvi::instance;
namespace s = zarvi::settings;

namespace {

// One start of the program (instance_helper) with its output lines.
class Start {
public:
    explicit Start(const QString& commandLine) {
        process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/instance_helper"),
                       {commandLine});
    }
    ~Start() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    QStringList lines() {
        out_ += process_.readAllStandardOutput();
        return QString::fromUtf8(out_).split(u'\n', Qt::SkipEmptyParts);
    }
    // Waits until a line starting with `prefix` has come `count` times.
    bool waitFor(const QString& prefix, int count = 1, int timeoutMs = 10000) {
        QDeadlineTimer deadline(timeoutMs);
        while (linesStartingWith(prefix).size() < count) {
            if (deadline.hasExpired()) return false;
            QTest::qWait(10);
        }
        return true;
    }
    QStringList linesStartingWith(const QString& prefix) {
        QStringList found;
        for (const QString& l : lines())
            if (l.startsWith(prefix)) found.append(l);
        return found;
    }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QByteArray out_;
};

bool isSocketFile(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

class TstInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void secondStartHandsOverToFirst();
    void simultaneousStartsElectOneFirst();
    void simultaneousStartsReachTheRunningOne();
    void handOversWaitForDelivery();
    void messagesKeepEveryName_data();
    void messagesKeepEveryName();
    void blockedSocketNameFallsBack();
    void staleSocketIsReplaced();
    void otherUserIsTurnedAway();
    void anotherUsersSocketIsPassedBy();
    void readOnlyRuntimeFolderFallsBack();
    void idleConnectionsAreBounded();
    void socketFolderModes_data();
    void socketFolderModes();
    void handOverLeavesThePathInTheStore();
};

void TstInstance::init() {
    QVERIFY(!inst::socketPath().isEmpty());
    // Every test starts as the only instance of its user: nothing may answer on the socket.
    // A socket file that a failed test left behind is stale, which the starts handle.
    QVERIFY2(!inst::detail::connectTo(QFile::encodeName(inst::socketPath()), 1000),
             "an instance of a previous test still listens");
    s::remove(QStringLiteral("Options"), QStringLiteral("Open"));
}

void TstInstance::secondStartHandsOverToFirst() {
    QVERIFY(inst::socketPath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/'));
    Start first{QString()};
    QVERIFY(first.waitFor(QStringLiteral("listening")));

    const QString path = QStringLiteral("/music/My \"Best\" = Folder ");
    {
        Start second(path);
        QVERIFY(second.process().waitForFinished(10000));
        QCOMPARE(second.process().exitCode(), 0);
        QCOMPARE(second.lines(), QStringList{QStringLiteral("handed-over")});
    }
    // The path came with the wake-up; the copy in the store for other programs is gone again.
    QVERIFY(first.waitFor(QStringLiteral("wake")));
    QCOMPARE(first.linesStartingWith(QStringLiteral("wake")).at(0), QStringLiteral("wake ") + path);
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Open"), QStringLiteral("none")),
             QStringLiteral("none"));

    // Without a command line: nothing written, still one wake-up.
    {
        Start third{QString()};
        QVERIFY(third.process().waitForFinished(10000));
        QCOMPARE(third.lines(), QStringList{QStringLiteral("handed-over")});
    }
    QVERIFY(first.waitFor(QStringLiteral("wake"), 2));
    QCOMPARE(first.linesStartingWith(QStringLiteral("wake")).at(1), QStringLiteral("wake "));
    QTest::qWait(200);
    QCOMPARE(first.linesStartingWith(QStringLiteral("wake")).size(), 2);
    QCOMPARE(first.lines().size(), 3); // "listening" and the two wake-ups, nothing else

    first.process().closeWriteChannel();
    QVERIFY(first.process().waitForFinished(5000));
    QVERIFY2(!QFile::exists(inst::socketPath()), "the socket outlived its instance");
}

// Twenty starts racing each other, with no instance running: exactly one becomes the first,
// and every other one reaches it with its own path, each once.
void TstInstance::simultaneousStartsElectOneFirst() {
    const int count = 20;
    std::vector<std::unique_ptr<Start>> starts;
    for (int i = 0; i < count; ++i)
        starts.push_back(std::make_unique<Start>(QStringLiteral("/p%1").arg(i)));

    Start* first = nullptr;
    QStringList handedOver;
    QDeadlineTimer deadline(30000);
    while ((!first || handedOver.size() < count - 1) && !deadline.hasExpired()) {
        QTest::qWait(10);
        handedOver.clear();
        for (int i = 0; i < count; ++i) {
            const QStringList lines = starts[i]->lines();
            if (lines.contains(QStringLiteral("handed-over")))
                handedOver.append(QStringLiteral("wake /p%1").arg(i));
            else if (lines.contains(QStringLiteral("listening")))
                first = first && first != starts[i].get() ? nullptr : starts[i].get();
        }
    }
    QVERIFY2(first, "no start or more than one start became the first");
    QCOMPARE(handedOver.size(), count - 1);
    QVERIFY(first->waitFor(QStringLiteral("wake"), count - 1));
    QTest::qWait(100);
    QStringList wakes = first->linesStartingWith(QStringLiteral("wake"));
    wakes.sort();
    handedOver.sort();
    QCOMPARE(wakes, handedOver);
}

// Twenty starts at once while one instance runs: twenty wake-ups, each path once.
void TstInstance::simultaneousStartsReachTheRunningOne() {
    inst::InstanceServer server;
    QStringList received;
    connect(&server, &inst::InstanceServer::wakeUp, this,
            [&](const QString& path) { received.append(path); });
    QVERIFY(server.listen());
    server.deliver();
    const int count = 20;
    QStringList sent;
    {
        std::vector<std::unique_ptr<Start>> starts;
        for (int i = 0; i < count; ++i) {
            sent << QStringLiteral("/music/folder %1").arg(i);
            starts.push_back(std::make_unique<Start>(sent.last()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), count, 30000);
        for (auto& start : starts) {
            QTRY_COMPARE_WITH_TIMEOUT(start->process().state(), QProcess::NotRunning, 10000);
            QCOMPARE(start->lines(), QStringList{QStringLiteral("handed-over")});
        }
    }
    received.sort();
    sent.sort();
    QCOMPARE(received, sent);
}

// Wake-ups that come before anyone is ready for them are kept, in order, until deliver().
void TstInstance::handOversWaitForDelivery() {
    inst::InstanceServer server;
    QSignalSpy wakes(&server, &inst::InstanceServer::wakeUp);
    QVERIFY(server.listen());
    for (const char* path : {"/one", "/two"}) {
        Start start{QString::fromLatin1(path)};
        QVERIFY(start.process().waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(start.lines(), QStringList{QStringLiteral("handed-over")}, 10000);
    }
    QCOMPARE(wakes.size(), 0);
    server.deliver();
    QCOMPARE(wakes.size(), 2);
    QCOMPARE(wakes.at(0).at(0).toString(), QStringLiteral("/one"));
    QCOMPARE(wakes.at(1).at(0).toString(), QStringLiteral("/two"));
}

// The bytes of a name that is not UTF-8 reach the first instance as they are.
void TstInstance::messagesKeepEveryName_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << QByteArray("/music/a b");
    QTest::newRow("quotes and equals") << QByteArray("\"/m/x = y\" ");
    QTest::newRow("Latin-1") << QByteArray("/m/caf\xe9");
    QTest::newRow("line break") << QByteArray("/m/one\ntwo");
    QTest::newRow("long") << QByteArray(4000, 'x').prepend('/');
}

void TstInstance::messagesKeepEveryName() {
    QFETCH(QByteArray, bytes);
    namespace d = inst::detail;
    const QString path = zarvi::shell::decodeLocalName(bytes);
    const QByteArray line = d::wakeMessage(path);
    QVERIFY(line.size() <= d::kMaxMessage);
    QCOMPARE(line.count('\n'), 1);
    const std::optional<d::Message> back = d::parseMessage(line);
    QVERIFY(back && !back->legacy);
    QCOMPARE(zarvi::shell::encodeLocalName(back->commandLine), bytes);
    QVERIFY(d::parseMessage("wake\n")->legacy);
    QVERIFY(!d::parseMessage("open ***\n"));
    QVERIFY(!d::parseMessage("hello\n"));
}

// Something other than a socket where the socket belongs: reported, and another name is used,
// the same for every start.
void TstInstance::blockedSocketNameFallsBack() {
    const QString usual =
        qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/zarvi-instance");
    QVERIFY(QDir().mkpath(usual));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a socket"));
    const QString fallback = inst::socketPath();
    QCOMPARE(fallback, usual + QStringLiteral("-2"));
    Start first{QString()};
    QVERIFY(first.waitFor(QStringLiteral("listening")));
    {
        Start second(QStringLiteral("/elsewhere"));
        QVERIFY(second.process().waitForFinished(10000));
        QCOMPARE(second.lines(), QStringList{QStringLiteral("handed-over")});
    }
    QVERIFY(first.waitFor(QStringLiteral("wake /elsewhere")));
    QVERIFY(isSocketFile(fallback));
    first.process().closeWriteChannel();
    QVERIFY(first.process().waitForFinished(5000));
    QVERIFY(QDir().rmdir(usual));
}

// An instance killed outright leaves its socket file behind; the next start must not take it
// for a running instance, and must become the first itself.
void TstInstance::staleSocketIsReplaced() {
    {
        Start killed{QString()};
        QVERIFY(killed.waitFor(QStringLiteral("listening")));
        killed.process().kill();
        QVERIFY(killed.process().waitForFinished(5000));
    }
    QVERIFY(isSocketFile(inst::socketPath()));

    QVERIFY(!inst::handOverToRunning(QStringLiteral("/lost")));
    QVERIFY(!isSocketFile(inst::socketPath()));
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Open"), QStringLiteral("none")),
             QStringLiteral("none"));

    inst::InstanceServer server;
    QSignalSpy wakes(&server, &inst::InstanceServer::wakeUp);
    QVERIFY(server.listen());
    server.deliver();
    {
        Start second(QStringLiteral("/found"));
        QVERIFY(wakes.wait(10000));
        // It may have ended already while the wake-up was awaited.
        QTRY_COMPARE_WITH_TIMEOUT(second.process().state(), QProcess::NotRunning, 10000);
        QCOMPARE(second.lines(), QStringList{QStringLiteral("handed-over")});
    }
    QCOMPARE(wakes.size(), 1);
    QCOMPARE(wakes.at(0).at(0).toString(), QStringLiteral("/found"));
}

// The socket is user-only; even with its mode opened up, a connection from another user is
// dropped without a wake-up. Needs root to act as another user.
void TstInstance::otherUserIsTurnedAway() {
    if (::geteuid() != 0) QSKIP("needs root to connect as another user");
    inst::InstanceServer server;
    QSignalSpy wakes(&server, &inst::InstanceServer::wakeUp);
    QVERIFY(server.listen());
    server.deliver();
    const QByteArray path = QFile::encodeName(inst::socketPath());
    QCOMPARE(::chmod(path.constData(), 0777), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        // Only plain system calls between fork and _exit.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()) + 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(2);
        [[maybe_unused]] const ssize_t woke = ::write(fd, "wake\n", 5);
        char answer[8];
        ::_exit(::read(fd, answer, sizeof answer) <= 0 ? 0 : 1);
    }
    QVERIFY(child > 0);
    int status = 0;
    QDeadlineTimer deadline(10000);
    while (::waitpid(child, &status, WNOHANG) == 0 && !deadline.hasExpired())
        QTest::qWait(10);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        QSKIP("the socket's folder is not reachable for the other user here");
    QCOMPARE(WEXITSTATUS(status), 0);
    QTest::qWait(100);
    QCOMPARE(wakes.size(), 0);

    // The same server still serves its own user.
    Start second(QStringLiteral("/mine"));
    QVERIFY(wakes.wait(10000));
    QCOMPARE(wakes.size(), 1);
}

// Every start must take the same path to the one first instance: a first that listens, and a
// second that hands over to it.
static void oneInstanceServesTheNext(const QString& expectedSocket) {
    QCOMPARE(inst::socketPath(), expectedSocket);
    Start first{QString()};
    QVERIFY(first.waitFor(QStringLiteral("listening")));
    {
        Start second(QStringLiteral("/handed"));
        QVERIFY(second.process().waitForFinished(10000));
        QCOMPARE(second.lines(), QStringList{QStringLiteral("handed-over")});
    }
    QVERIFY(first.waitFor(QStringLiteral("wake /handed")));
    QVERIFY(isSocketFile(expectedSocket));
    first.process().closeWriteChannel();
    QVERIFY(first.process().waitForFinished(5000));
}

// A socket of another user at the usual name (it listens, as another user's program would):
// Zarvi passes it by for zarvi-instance-2 and never talks to it. Needs root to be that user.
void TstInstance::anotherUsersSocketIsPassedBy() {
    if (::geteuid() != 0) QSKIP("needs root to listen as another user");
    const QByteArray usual =
        QFile::encodeName(qEnvironmentVariable("XDG_RUNTIME_DIR")) + "/zarvi-instance";
    int ready[2], hold[2];
    QVERIFY(::pipe(ready) == 0 && ::pipe(hold) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, usual.constData(), size_t(usual.size()) + 1);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::chown(usual.constData(), 65534, 65534) != 0 || ::setgid(65534) != 0 ||
            ::setuid(65534) != 0 || ::listen(fd, 64) != 0)
            ::_exit(2);
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
        char c;
        [[maybe_unused]] const ssize_t held = ::read(hold[0], &c, 1); // until the test ends
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char c = 0;
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    ::close(ready[0]);
    QVERIFY(isSocketFile(QString::fromLocal8Bit(usual)));

    oneInstanceServesTheNext(QString::fromLocal8Bit(usual) + QStringLiteral("-2"));

    ::close(hold[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::unlink(usual.constData());
}

// A runtime folder that cannot be written (here a read-only mount) cannot hold the socket: the
// private folder in the temporary folder is used instead. Needs root to mount.
void TstInstance::readOnlyRuntimeFolderFallsBack() {
    if (::geteuid() != 0) QSKIP("needs root to mount");
    QTemporaryDir runtime, tmp;
    const QByteArray runtimePath = QFile::encodeName(runtime.path());
    if (::mount("tmpfs", runtimePath.constData(), "tmpfs", 0, "size=1m,mode=0700") != 0)
        QSKIP("cannot mount a tmpfs here");
    QVERIFY(::mount(nullptr, runtimePath.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) ==
            0);
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", runtimePath);
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    oneInstanceServesTheNext(tmp.path() +
                             QStringLiteral("/zarvi-%1/zarvi-instance").arg(::geteuid()));
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTmp);
    ::umount2(runtimePath.constData(), MNT_DETACH);
}

// Connections that say nothing: the server keeps only a few of them open at once, closes each
// within about a second, and a real start among them is still served.
void TstInstance::idleConnectionsAreBounded() {
    inst::InstanceServer server;
    QSignalSpy wakes(&server, &inst::InstanceServer::wakeUp);
    QVERIFY(server.listen());
    server.deliver();
    auto openDescriptors = [] { return QDir("/proc/self/fd").entryList(QDir::Files).size(); };
    const qsizetype before = openDescriptors();
    const QByteArray path = QFile::encodeName(inst::socketPath());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()) + 1);
    std::vector<int> idle;
    for (int i = 0; i < 300; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            break;
        }
        idle.push_back(fd);
    }
    QCOMPARE(idle.size(), size_t(300));
    QTest::qWait(300); // the server takes them in
    // The 300 here, and at most a few dozen on the server's side.
    QVERIFY2(openDescriptors() - before - 300 <= 40,
             qPrintable(QString::number(openDescriptors() - before - 300)));

    Start start(QStringLiteral("/among the idle"));
    QVERIFY(wakes.wait(10000));
    QCOMPARE(wakes.at(0).at(0).toString(), QStringLiteral("/among the idle"));

    // Every idle one is closed by the server within a second or so of being taken.
    auto closedByServer = [](int fd) {
        char c;
        return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(idle.begin(), idle.end(), closedByServer), 5000);
    for (int fd : idle)
        ::close(fd);
}

void TstInstance::socketFolderModes_data() {
    QTest::addColumn<QString>("runtimeMode");
    QTest::addColumn<QString>("fallbackMode"); // "-": no fallback folder yet
    QTest::addColumn<QString>("socket");
    const QString runtime = QStringLiteral("/tmp/run/zarvi-instance");
    const QString fallback = QStringLiteral("/tmp/zarvi-%1/zarvi-instance").arg(::geteuid());
    // The runtime folder may be read by others, never written; the fallback in the shared
    // /tmp must be the user's alone.
    QTest::newRow("runtime 0700") << "700"
                                  << "-" << runtime;
    QTest::newRow("runtime 0750") << "750"
                                  << "-" << runtime;
    QTest::newRow("runtime 0755") << "755"
                                  << "-" << runtime;
    QTest::newRow("runtime 0770: a new fallback") << "770"
                                                  << "-" << fallback;
    QTest::newRow("runtime 0703: fallback 0700") << "703"
                                                 << "700" << fallback;
    QTest::newRow("runtime 0770: fallback 0755") << "770"
                                                 << "755"
                                                 << "(none)";
    QTest::newRow("runtime 0770: fallback 0750") << "770"
                                                 << "750"
                                                 << "(none)";
}

void TstInstance::socketFolderModes() {
    QFETCH(QString, runtimeMode);
    QFETCH(QString, fallbackMode);
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/instance_helper"),
                 {QStringLiteral("--socket-path"), runtimeMode, fallbackMode});
    QVERIFY(helper.waitForFinished(10000));
    const QString said = QString::fromUtf8(helper.readAllStandardOutput()).trimmed();
    if (said == QLatin1String("no-namespace")) QSKIP("needs root for a /tmp of its own");
    QTEST(said, "socket");
}

// A start hands over its path in the message and also leaves it as "Options"/"Open" for
// programs that read it there; the copy stays until the first instance takes the message.
void TstInstance::handOverLeavesThePathInTheStore() {
    // A first instance that never takes its messages.
    const zarvi::posix::Fd first = inst::detail::listenAt(QFile::encodeName(inst::socketPath()));
    QVERIFY(first);
    const QString path = QStringLiteral("/music/Stored here");
    Start second(path);
    QVERIFY(second.process().waitForFinished(10000));
    QCOMPARE(second.lines(), QStringList{QStringLiteral("handed-over")});
    QCOMPARE(s::read(QStringLiteral("Options"), QStringLiteral("Open"), QStringLiteral("none")),
             path);
}

QTEST_GUILESS_MAIN(TstInstance)
#include "tst_instance.moc"
