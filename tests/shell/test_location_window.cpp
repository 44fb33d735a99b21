// Network locations in the main window, against real servers (samba_server.h): the guest
// share opened from the command line after the anonymous choice in our password dialog, listed
// and heard; its folders named by URI in the box, the title and the recent folders; the
// password share asked for in the dialog (a cancel ends quietly, a wrong password asks again);
// MPRIS OpenUri opening a location; a recent location mounted again after it was unmounted, and
// resumed in at the next start; an
// unreachable server answered with its message in time; an SFTP server's unknown host key put
// to the user in our question dialog. Skipped when Samba, GVfs or FUSE is missing, the SFTP
// part when OpenSSH is.
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/messages.h"
#include "catalogue/folderpath.h"
#include "catalogue/recentfolders.h"
#include "platform/settings/settings.h"
#include "platform/shell/location.h"
#include "tests/app/apptesting.h"
#include "tests/e2e/media_fixtures.h"
#include "tests/shell/samba_server.h"
#include <gio/gio.h>

using namespace zarvi;
using namespace zarvi::testing;
using zarvi::testing::GvfsSession;
using zarvi::testing::SftpServer;

namespace {

// Answers our dialogs named `name` as they open, each by the next of the answers given, and
// keeps what each one said.
class DialogAnswers : public QObject {
public:
    using Answer = std::function<void(QDialog&)>;
    DialogAnswers(QList<Answer> answers, const QString& name = "frmLocationPassword")
        : answers_(std::move(answers)) {
        connect(&poll_, &QTimer::timeout, this, [this, name] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != name || !dialog->isVisible()) return;
            QStringList text;
            for (const char* label : {"lblMessage", "lblQuestion", "lblDetails"})
                if (auto* l = dialog->findChild<QLabel*>(label)) text << l->text();
            said << text.join(u'\n');
            if (!answers_.isEmpty()) answers_.takeFirst()(*dialog);
            if (dialog->isVisible()) dialog->reject(); // no answer left, or a check failed
        });
        poll_.start(50);
    }
    QStringList said;

private:
    QList<Answer> answers_;
    QTimer poll_;
};

void fill(QDialog& d, const QString& name, const QString& text) {
    d.findChild<QLineEdit*>(name)->setText(text);
}
void ok(QDialog& d) {
    d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}
void anonymously(QDialog& d) {
    QRadioButton* anonymous = d.findChild<QRadioButton*>("optAnonymous");
    QVERIFY(anonymous->isVisible());
    anonymous->click();
    ok(d);
}
DialogAnswers::Answer withPassword(const QString& password) {
    return [password](QDialog& d) {
        fill(d, "txtUser", QString::fromLatin1(kSambaUser));
        fill(d, "txtPassword", password);
        ok(d);
    };
}

bool unmount(const QString& uri) {
    GFile* file = g_file_new_for_uri(uri.toUtf8().constData());
    GMount* mount = g_file_find_enclosing_mount(file, nullptr, nullptr);
    g_object_unref(file);
    if (!mount) return false;
    bool done = false, ok = false;
    struct Result {
        bool* done;
        bool* ok;
    } result{&done, &ok};
    g_mount_unmount_with_operation(
        mount, G_MOUNT_UNMOUNT_NONE, nullptr, nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
            auto* r = static_cast<Result*>(data);
            *r->ok = g_mount_unmount_with_operation_finish(G_MOUNT(source), res, nullptr);
            *r->done = true;
        },
        &result);
    // GIO answers through its main context, which Qt runs only under its GLib dispatcher.
    const bool answered = QTest::qWaitFor(
        [&done] {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            return done;
        },
        20000);
    g_object_unref(mount);
    return answered && ok;
}

} // namespace

class TestLocationWindow : public QObject {
    Q_OBJECT
    QTemporaryDir shares_, work_;
    GvfsSession gvfs_;
    SambaServer server_;
    SftpServer sftp_;
    bool sftpRuns_ = false;
    QStringList messages_;
    std::unique_ptr<e2e::Capture> capture_;
    std::unique_ptr<Form1> w_;

    QString local(const QString& uri) { return shell::locationLocalPath(uri).value_or(QString()); }
    QString boxText() { return named(*w_).cmbFolder->currentText(); }

private Q_SLOTS:
    void initTestCase() {
        if (const QString missing =
                (SambaServer::missing() + u' ' + GvfsSession::missing()).trimmed();
            !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(shares_.isValid() && work_.isValid());
        QString failed = server_.start(shares_.path());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        // The SFTP server comes first: GVfs's backend runs the ssh it puts on the PATH.
        sftpRuns_ = SftpServer::missing().isEmpty();
        if (sftpRuns_) {
            QVERIFY(QDir(work_.path()).mkpath("sftp"));
            failed = sftp_.start(work_.filePath("sftp"));
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
        }
        failed = gvfs_.start(shares_.path(), sftpRuns_ ? sftp_.stubFolder() : QString());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QString music = server_.shareFolder("music");
        QVERIFY(e2e::writeTone(music + "/a.wav", 440, 600));
        QVERIFY(QDir(music).mkpath("rock"));
        QVERIFY(e2e::writeTone(music + "/rock/r.wav", 660, 300));
        QVERIFY(e2e::writeTone(server_.shareFolder("private") + "/p.wav", 880, 300));
        setMessageSink([this](QMessageBox::Icon, const QString& text) { messages_ << text; });
        settings::write("Options", "Startup", "0");
        settings::write("Options", "Auto", "0");
        settings::write("Options", "AutoPlay", "1");
        settings::write("Options", "SubDir", "0");
        capture_ = std::make_unique<e2e::Capture>(work_.filePath("heard.raw"));
        QVERIFY(capture_->ok());
    }

    void cleanupTestCase() {
        w_.reset();
        gvfs_.stop();
        server_.stop();
        sftp_.stop();
        setMessageSink(nullptr);
    }

    void theGuestShareFromTheCommandLine() {
        const QString uri = server_.uri("music");
        DialogAnswers answers({anonymously});
        w_ = std::make_unique<Form1>(uri);
        startWindow(*w_);
        // Mounting runs in the background: the window is up and waiting, not blocked.
        QTRY_COMPARE_WITH_TIMEOUT(answers.said.size(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!local(uri).isEmpty(), 15000);
        const QString folder = local(uri);
        QTRY_COMPARE_WITH_TIMEOUT(w_->context()->CurrentFolder(), folder, 15000);
        QCOMPARE(w_->context()->FileList().toStringList(), QStringList{folder + "/a.wav"});
        QTRY_VERIFY_WITH_TIMEOUT(capture_->heardMs() >= 500, 15000);
        const QVector<e2e::ToneRun> runs = capture_->runs();
        QVERIFY2(std::any_of(runs.begin(), runs.end(),
                             [](const e2e::ToneRun& r) {
                                 return std::abs(r.hz - 440) < 40 && r.milliseconds >= 300;
                             }),
                 qPrintable(e2e::describe(runs)));
        QCOMPARE(w_->windowTitle(), "Zarvi - " + uri);
        QCOMPARE(boxText(), uri);
        QCOMPARE(catalogue::recentFolder(1), uri);
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
    }

    void itsFoldersGoByUri() {
        const QString uri = server_.uri("music");
        const QString folder = local(uri);
        dropDownFolderBox(*w_);
        QComboBox* box = named(*w_).cmbFolder;
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(1), uri + "/rock");
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 1));
        box->setCurrentIndex(1);
        QTRY_COMPARE(w_->context()->CurrentFolder(), folder + "/rock");
        QCOMPARE(boxText(), uri + "/rock");
        QCOMPARE(catalogue::recentFolder(1), uri + "/rock");
        w_->mnuUpOneLevel_Click();
        QCOMPARE(boxText(), uri);
        // Above the share lies GVfs's own folder, no part of the location.
        w_->mnuUpOneLevel_Click();
        QCOMPARE(w_->context()->CurrentFolder(), catalogue::parentFolder(folder));
        QCOMPARE(boxText(), catalogue::parentFolder(folder));
        // With the folder's name only in the title, the share's name, not its FUSE folder's.
        settings::write("Options", "FullPathFolder", "0");
        w_->NewFileOrFolder(uri);
        QCOMPARE(w_->windowTitle(), QStringLiteral("Zarvi - music"));
        settings::write("Options", "FullPathFolder", "1");
    }

    void thePasswordShareAsksInTheDialog() {
        const QString uri = server_.uri("private");
        const QString music = local(server_.uri("music"));
        {
            // Cancel: nothing said, nothing opened.
            DialogAnswers answers({[](QDialog& d) { d.reject(); }});
            w_->NewFileOrFolder(uri);
            QTRY_COMPARE_WITH_TIMEOUT(answers.said.size(), 1, 15000);
            QTest::qWait(500);
            QCOMPARE(w_->context()->CurrentFolder(), music);
            QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
            QCOMPARE(shell::locationLocalPath(uri), std::nullopt);
        }
        DialogAnswers answers({withPassword("wrong"), withPassword(kSambaPassword)});
        w_->NewFileOrFolder(uri);
        QTRY_VERIFY_WITH_TIMEOUT(!local(uri).isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(w_->context()->CurrentFolder(), local(uri), 15000);
        QCOMPARE(w_->context()->FileList().toStringList(), QStringList{local(uri) + "/p.wav"});
        QCOMPARE(answers.said.size(), 2);
        QVERIFY2(!answers.said.at(0).startsWith("The server refused"),
                 qPrintable(answers.said.at(0)));
        QVERIFY2(answers.said.at(1).startsWith("The server refused"),
                 qPrintable(answers.said.at(1)));
        QCOMPARE(boxText(), uri);
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
    }

    void mprisOpensALocation() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        const auto openUri = [&bus](const QString& uri) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                "org.mpris.MediaPlayer2.zarvi", "/org/mpris/MediaPlayer2",
                "org.mpris.MediaPlayer2.Player", "OpenUri");
            call << uri;
            QDBusPendingCall pending = bus.asyncCall(call, 10000);
            if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, 15000))
                return QDBusMessage();
            return pending.reply();
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            bus.interface()->isServiceRegistered("org.mpris.MediaPlayer2.zarvi").value(), 10000);
        QDBusMessage get = QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.zarvi",
                                                          "/org/mpris/MediaPlayer2",
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << "org.mpris.MediaPlayer2"
            << "SupportedUriSchemes";
        QDBusPendingCall schemes = bus.asyncCall(get, 10000);
        QVERIFY(QTest::qWaitFor([&schemes] { return schemes.isFinished(); }, 15000));
        const QStringList offered =
            schemes.reply().arguments().value(0).value<QDBusVariant>().variant().toStringList();
        QVERIFY2(offered.contains("file") && offered.contains("smb") && offered.contains("sftp") &&
                     !offered.contains("https"),
                 qPrintable(offered.join(' ')));
        const QDBusMessage refused = openUri("nosuchscheme://host/x");
        QCOMPARE(refused.type(), QDBusMessage::ErrorMessage);
        QVERIFY2(refused.errorMessage().contains("No installed GVfs backend"),
                 qPrintable(refused.errorMessage()));
        const QString uri = server_.uri("music") + "/rock";
        QCOMPARE(openUri(uri).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(w_->context()->CurrentFolder(), local(uri), 15000);
        QCOMPARE(boxText(), uri);
    }

    void aRecentLocationIsMountedAgain() {
        const QString uri = server_.uri("music");
        w_->NewFileOrFolder(local(server_.uri("private")));
        QCOMPARE(catalogue::recentFolder(1), server_.uri("private"));
        QVERIFY(unmount(uri));
        QTRY_COMPARE_WITH_TIMEOUT(shell::locationLocalPath(uri), std::nullopt, 10000);
        // The recent folders now: private, music/rock, music.
        QCOMPARE(catalogue::recentFolder(3), uri);
        DialogAnswers answers({anonymously});
        menuItems(*w_, "mnuFile", "MRUfolder").value(2)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!local(uri).isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(w_->context()->CurrentFolder(), local(uri), 15000);
        QCOMPARE(w_->context()->FileList().toStringList(), QStringList{local(uri) + "/a.wav"});
        QCOMPARE(answers.said.size(), 1);
        QCOMPARE(boxText(), uri);
    }

    void resumesInALocationMountedAgain() {
        // The music share's file, current when the window closes with "resume" chosen.
        const QString uri = server_.uri("music");
        w_->NewFileOrFolder(local(uri) + "/a.wav");
        const QString file = w_->context()->CurrentFile();
        QVERIFY2(file == local(uri) + "/a.wav",
                 qPrintable(messages_.join(" | ") + w_->context()->CurrentFolder()));
        settings::write("Options", "Startup", "3");
        w_->close();
        w_.reset();
        QCOMPARE(catalogue::recentFolder(1), uri);
        QVERIFY(unmount(uri));
        QTRY_COMPARE_WITH_TIMEOUT(shell::locationLocalPath(uri), std::nullopt, 10000);
        DialogAnswers answers({anonymously});
        w_ = std::make_unique<Form1>(QString());
        startWindow(*w_);
        QTRY_COMPARE_WITH_TIMEOUT(w_->context()->CurrentFile(), file, 20000);
        QCOMPARE(answers.said.size(), 1);
        QCOMPARE(boxText(), uri);
        settings::write("Options", "Startup", "0");
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
    }

    void anUnreachableServerIsSaidInTime() {
        const QString uri = QStringLiteral("smb://127.0.0.1:%1/music").arg(freeLoopbackPort());
        const QString before = w_->context()->CurrentFolder();
        messages_.clear();
        QElapsedTimer took;
        took.start();
        w_->NewFileOrFolder(uri);
        QTRY_VERIFY_WITH_TIMEOUT(!messages_.isEmpty(), 10000);
        QVERIFY(took.elapsed() < 10000);
        const QString prefix = "Cannot open " + uri + "\r\n\r\n";
        QVERIFY2(messages_.first().startsWith(prefix) && messages_.first().size() > prefix.size(),
                 qPrintable(messages_.first()));
        QCOMPARE(w_->context()->CurrentFolder(), before);
    }

    void anSftpHostKeyIsAskedAbout() {
        if (!sftpRuns_) QSKIP(qPrintable(SftpServer::missing()));
        const QString files = work_.filePath("files");
        QVERIFY(QDir().mkpath(files));
        QVERIFY(e2e::writeTone(files + "/s.wav", 440, 200));
        const QString uri = sftp_.uri(files);
        const QString before = w_->context()->CurrentFolder();
        messages_.clear();
        {
            // Closed: nothing said, nothing opened.
            DialogAnswers answers({}, "frmLocationQuestion");
            w_->NewFileOrFolder(uri);
            QTRY_VERIFY2_WITH_TIMEOUT(answers.said.size() == 1, qPrintable(messages_.join(" | ")),
                                      15000);
            QVERIFY2(answers.said.first().contains(sftp_.hostKeyFingerprint()),
                     qPrintable(answers.said.first()));
            QTest::qWait(500);
            QCOMPARE(w_->context()->CurrentFolder(), before);
            QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
        }
        DialogAnswers answers({[](QDialog& d) {
                                  QPushButton* first = d.findChild<QPushButton*>("cmdChoice0");
                                  QCOMPARE(first->text(), QStringLiteral("Log In Anyway"));
                                  first->click();
                              }},
                              "frmLocationQuestion");
        w_->NewFileOrFolder(uri);
        QTRY_VERIFY_WITH_TIMEOUT(!local(uri).isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(w_->context()->CurrentFolder(), local(uri), 15000);
        QCOMPARE(w_->context()->FileList().toStringList(), QStringList{local(uri) + "/s.wav"});
        QCOMPARE(boxText(), uri);
        // The host's whole tree is the mount: the folder above is named by URI too.
        w_->mnuUpOneLevel_Click();
        QCOMPARE(boxText(), sftp_.uri(work_.path()));
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
    }
};

QTEST_MAIN(TestLocationWindow)
#include "test_location_window.moc"
