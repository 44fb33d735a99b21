// Network locations: which texts are location URIs, the local path GIO gives a location, a
// location that cannot be mounted answering with its reason in time, and the password
// questions of a backend answered through the mount operation. The test runs with GIO's local
// file system only (GIO_USE_VFS=local), so no installed backend takes part.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "platform/glib/handles.h"
#include "platform/shell/location.h"
#include "platform/shell/mount_operation.h"
#include <gio/gio.h>

using namespace zarvi::shell;

class TestLocation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void locationUris_data();
    void locationUris();
    void localPaths();
    void unmountableAnswersInTime_data();
    void unmountableAnswersInTime();
    void passwordQuestions_data();
    void passwordQuestions();
    void askedAgainAfterRefusal();
    void questions_data();
    void questions();
};

void TestLocation::locationUris_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("location");
    QTest::newRow("smb") << "smb://nas/music" << true;
    QTest::newRow("sftp with user and port") << "sftp://me@127.0.0.1:2222/x" << true;
    QTest::newRow("dav+sd") << "dav+sd://host/" << true;
    QTest::newRow("upper-case scheme") << "SMB://nas/" << true;
    QTest::newRow("file") << "file:///home/me" << false;
    QTest::newRow("File upper") << "FILE:///home/me" << false;
    QTest::newRow("absolute path with colon") << "/music/a://b" << false;
    QTest::newRow("relative name with colon") << "a b://c" << false;
    QTest::newRow("one-letter scheme") << "c://x" << false;
    QTest::newRow("no slashes") << "mailto:me@host" << false;
    QTest::newRow("digit first") << "9p://host/" << false;
    QTest::newRow("empty") << "" << false;
}

void TestLocation::locationUris() {
    QFETCH(QString, text);
    QFETCH(bool, location);
    QCOMPARE(isLocationUri(text), location);
}

namespace {
QString mountedRoot;

GFile* mountedScheme(GVfs*, const char* identifier, gpointer) {
    // zarvitest://share/sub names mountedRoot/sub, as GVfs names a share by its FUSE folder.
    const QString uri = QString::fromUtf8(identifier);
    const QString rest = uri.mid(QStringLiteral("zarvitest://share").size());
    return g_file_new_for_path((mountedRoot + rest).toUtf8().constData());
}
} // namespace

void TestLocation::localPaths() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    mountedRoot = dir.path();
    QVERIFY(g_vfs_register_uri_scheme(g_vfs_get_default(), "zarvitest", mountedScheme, nullptr,
                                      nullptr, nullptr, nullptr, nullptr));
    QCOMPARE(locationLocalPath(QStringLiteral("file:///srv/m%C3%BAsica/a%20b")),
             QStringLiteral("/srv/música/a b"));
    QCOMPARE(locationLocalPath(QStringLiteral("zarvitest://share/sub")), dir.path() + "/sub");
    // Not mounted, or no backend: no local path.
    QCOMPARE(locationLocalPath(QStringLiteral("sftp://127.0.0.1:1/x")), std::nullopt);
    QCOMPARE(locationLocalPath(QStringLiteral("nosuchscheme://host/x")), std::nullopt);
    g_vfs_unregister_uri_scheme(g_vfs_get_default(), "zarvitest");
}

void TestLocation::unmountableAnswersInTime_data() {
    QTest::addColumn<QString>("uri");
    QTest::newRow("closed port") << "sftp://127.0.0.1:1/x";
    QTest::newRow("no backend") << "nosuchscheme://host/x";
}

void TestLocation::unmountableAnswersInTime() {
    QFETCH(QString, uri);
    std::optional<MountOutcome> outcome;
    bool asked = false;
    QObject context;
    mountLocation(uri,
                  {[&asked](const PasswordRequest&) {
                       asked = true;
                       return std::nullopt;
                   },
                   [&asked](const QuestionRequest&) {
                       asked = true;
                       return std::nullopt;
                   }},
                  15000, &context, [&outcome](const MountOutcome& o) { outcome = o; });
    // Nothing is answered inside the call: the caller goes on at once.
    QVERIFY(!outcome);
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
    QVERIFY(!outcome->cancelled);
    QVERIFY(outcome->path.isEmpty());
    QVERIFY2(!outcome->error.isEmpty(), "the reason is given");
    QVERIFY(!asked);
    // A context gone before the answer: done is never called.
    bool called = false;
    {
        QObject gone;
        mountLocation(uri, {}, 15000, &gone, [&called](const MountOutcome&) { called = true; });
    }
    // A later mount's answer comes after the earlier one's, on the same context.
    outcome.reset();
    mountLocation(uri, {}, 15000, &context, [&outcome](const MountOutcome& o) { outcome = o; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 20000);
    QVERIFY(!called);
}

namespace {

struct Reply {
    bool replied = false;
    GMountOperationResult result = G_MOUNT_OPERATION_UNHANDLED;
};

void onReply(GMountOperation*, GMountOperationResult result, gpointer data) {
    auto* reply = static_cast<Reply*>(data);
    reply->replied = true;
    reply->result = result;
}

QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

void TestLocation::passwordQuestions_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("user"); // as the operation holds it
    QTest::addColumn<QString>("domain");
    QTest::addColumn<int>("save");
    QTest::addColumn<bool>("anonymous"); // the user chose to go in without an account
    const int all = G_ASK_PASSWORD_NEED_PASSWORD | G_ASK_PASSWORD_NEED_USERNAME |
                    G_ASK_PASSWORD_NEED_DOMAIN | G_ASK_PASSWORD_SAVING_SUPPORTED;
    const int open = all | G_ASK_PASSWORD_ANONYMOUS_SUPPORTED;
    QTest::newRow("all asked, remembered")
        << all << true << true << int(G_MOUNT_OPERATION_HANDLED) << "ann"
        << "WORK" << int(G_PASSWORD_SAVE_PERMANENTLY) << false;
    QTest::newRow("all asked, not remembered")
        << all << true << false << int(G_MOUNT_OPERATION_HANDLED) << "ann"
        << "WORK" << int(G_PASSWORD_SAVE_NEVER) << false;
    QTest::newRow("password only: no user or domain set, no saving offered")
        << int(G_ASK_PASSWORD_NEED_PASSWORD) << true << true << int(G_MOUNT_OPERATION_HANDLED)
        << QString() << QString() << int(G_PASSWORD_SAVE_NEVER) << false;
    QTest::newRow("cancelled") << all << false << false << int(G_MOUNT_OPERATION_ABORTED)
                               << QString() << QString() << int(G_PASSWORD_SAVE_NEVER) << false;
    QTest::newRow("anonymous offered and chosen: nothing of the account sent")
        << open << true << true << int(G_MOUNT_OPERATION_HANDLED) << QString() << QString()
        << int(G_PASSWORD_SAVE_NEVER) << true;
    QTest::newRow("anonymous offered, an account chosen")
        << open << true << false << int(G_MOUNT_OPERATION_HANDLED) << "ann"
        << "WORK" << int(G_PASSWORD_SAVE_NEVER) << false;
}

void TestLocation::passwordQuestions() {
    QFETCH(int, flags);
    QFETCH(bool, answered);
    QFETCH(bool, remember);
    QFETCH(int, result);
    QFETCH(QString, user);
    QFETCH(QString, domain);
    QFETCH(int, save);
    QFETCH(bool, anonymous);
    std::optional<PasswordRequest> seen;
    const zarvi::glib::GObjectPtr<GMountOperation> op(
        newMountOperation(QStringLiteral("smb://nas/private"),
                          {[&](const PasswordRequest& request) -> std::optional<Credentials> {
                               seen = request;
                               if (!answered) return std::nullopt;
                               return Credentials{QStringLiteral("ann"), QStringLiteral("WORK"),
                                                  QStringLiteral("s3cret ü"), remember, anonymous};
                           },
                           {}}));
    Reply reply;
    g_signal_connect(op.get(), "reply", G_CALLBACK(onReply), &reply);
    g_signal_emit_by_name(op.get(), "ask-password", "Password for share private on nas", "guest",
                          "WORKGROUP", GAskPasswordFlags(flags));
    QVERIFY(seen);
    QCOMPARE(seen->location, QStringLiteral("smb://nas/private"));
    QCOMPARE(seen->message, QStringLiteral("Password for share private on nas"));
    QCOMPARE(seen->user, QStringLiteral("guest"));
    QCOMPARE(seen->domain, QStringLiteral("WORKGROUP"));
    QCOMPARE(seen->needsUser, bool(flags & G_ASK_PASSWORD_NEED_USERNAME));
    QCOMPARE(seen->needsDomain, bool(flags & G_ASK_PASSWORD_NEED_DOMAIN));
    QCOMPARE(seen->canRemember, bool(flags & G_ASK_PASSWORD_SAVING_SUPPORTED));
    QCOMPARE(seen->canBeAnonymous, bool(flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED));
    QVERIFY(!seen->again);
    QVERIFY(reply.replied);
    QCOMPARE(int(reply.result), result);
    QCOMPARE(text(g_mount_operation_get_username(op.get())), user);
    QCOMPARE(text(g_mount_operation_get_domain(op.get())), domain);
    QCOMPARE(text(g_mount_operation_get_password(op.get())),
             answered && !anonymous ? QStringLiteral("s3cret ü") : QString());
    QCOMPARE(int(g_mount_operation_get_password_save(op.get())), save);
    QCOMPARE(bool(g_mount_operation_get_anonymous(op.get())), anonymous);
}

void TestLocation::askedAgainAfterRefusal() {
    QList<bool> again;
    auto asker = [&](const PasswordRequest& request) {
        again << request.again;
        return std::optional<Credentials>(Credentials{{}, {}, QStringLiteral("pw"), false});
    };
    const zarvi::glib::GObjectPtr<GMountOperation> op(
        newMountOperation(QStringLiteral("sftp://host/"), {asker, {}}));
    Reply reply;
    g_signal_connect(op.get(), "reply", G_CALLBACK(onReply), &reply);
    for (int i = 0; i < 2; ++i)
        g_signal_emit_by_name(op.get(), "ask-password", "Password", "", "",
                              G_ASK_PASSWORD_NEED_PASSWORD);
    QCOMPARE(again, (QList<bool>{false, true}));
    QCOMPARE(int(reply.result), int(G_MOUNT_OPERATION_HANDLED));
}

void TestLocation::questions_data() {
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("answer"); // -1: the user closed the dialog
    QTest::addColumn<int>("result");
    const QStringList hostKey{"Log In Anyway", "Cancel Login"};
    QTest::newRow("first choice") << hostKey << 0 << int(G_MOUNT_OPERATION_HANDLED);
    QTest::newRow("second choice") << hostKey << 1 << int(G_MOUNT_OPERATION_HANDLED);
    QTest::newRow("closed") << hostKey << -1 << int(G_MOUNT_OPERATION_ABORTED);
    QTest::newRow("a choice that was not offered")
        << hostKey << 2 << int(G_MOUNT_OPERATION_ABORTED);
    QTest::newRow("no choices: nothing to ask")
        << QStringList() << 0 << int(G_MOUNT_OPERATION_ABORTED);
}

void TestLocation::questions() {
    QFETCH(QStringList, choices);
    QFETCH(int, answer);
    QFETCH(int, result);
    QStringList events;
    std::optional<QuestionRequest> seen;
    auto asker = [&](const QuestionRequest& request) -> std::optional<int> {
        events << "asked";
        seen = request;
        if (answer < 0) return std::nullopt;
        return answer;
    };
    const zarvi::glib::GObjectPtr<GMountOperation> op(newMountOperation(
        QStringLiteral("sftp://host/"), {{}, asker}, [&] { events << "asking"; },
        [&] { events << "answered"; }));
    Reply reply;
    g_signal_connect(op.get(), "reply", G_CALLBACK(onReply), &reply);
    QByteArrayList bytes;
    for (const QString& choice : choices)
        bytes << choice.toUtf8();
    std::vector<char*> strv;
    for (QByteArray& b : bytes)
        strv.push_back(b.data());
    strv.push_back(nullptr);
    g_signal_emit_by_name(op.get(), "ask-question", "The identity is unknown.\nKey: SHA256:x",
                          strv.data());
    QVERIFY(reply.replied);
    QCOMPARE(int(reply.result), result);
    if (choices.isEmpty()) {
        QVERIFY(events.isEmpty());
        return;
    }
    // The deadline is paused around the question, and only then.
    QCOMPARE(events, (QStringList{"asking", "asked", "answered"}));
    QCOMPARE(seen->location, QStringLiteral("sftp://host/"));
    QCOMPARE(seen->message, QStringLiteral("The identity is unknown.\nKey: SHA256:x"));
    QCOMPARE(seen->choices, choices);
    if (result == G_MOUNT_OPERATION_HANDLED)
        QCOMPARE(g_mount_operation_get_choice(op.get()), answer);
}

QTEST_GUILESS_MAIN(TestLocation)
#include "test_location.moc"
