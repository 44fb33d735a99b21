// The dialogs a network location asks through: a server's question with its choices (the gist
// and the details of GIO's message, shown as text, one button per choice, none taken by Enter)
// and the password dialog's fields and anonymous choice.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/password_dialog.h"
#include "app/question_dialog.h"

using namespace zarvi;

namespace {

// Runs `act` on the dialog named `name` once it is open; the dialog is closed after it.
void whenOpen(const QString& name, std::function<void(QDialog&)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != name || !dialog->isVisible()) return;
        poll->deleteLater();
        act(*dialog);
        if (dialog->isVisible()) dialog->reject(); // a check failed before the answer
    });
    poll->start(10);
}

const shell::QuestionRequest hostKey{
    "sftp://nas/",
    "The identity of the remote computer (nas) is unknown.\nThe identity is SHA256:<b>abc</b>.",
    {"Log In Anyway", "Cancel Login"}};

} // namespace

class TstLocationDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questionChoices_data() {
        QTest::addColumn<int>("click"); // -1: Esc
        QTest::newRow("first choice") << 0;
        QTest::newRow("second choice") << 1;
        QTest::newRow("Esc") << -1;
    }
    void questionChoices() {
        QFETCH(int, click);
        QStringList seen;
        whenOpen("frmLocationQuestion", [&](QDialog& d) {
            auto* gist = d.findChild<QLabel*>("lblQuestion");
            auto* details = d.findChild<QLabel*>("lblDetails");
            seen << gist->text() << details->text();
            QCOMPARE(details->textFormat(), Qt::PlainText);
            QPushButton* first = d.findChild<QPushButton*>("cmdChoice0");
            QPushButton* second = d.findChild<QPushButton*>("cmdChoice1");
            QCOMPARE(first->text(), QStringLiteral("Log In Anyway"));
            QCOMPARE(second->text(), QStringLiteral("Cancel Login"));
            QVERIFY(second->x() < first->x()); // the first choice stands last
            QVERIFY(!first->isDefault() && !second->isDefault());
            // Enter takes no choice.
            QTest::keyClick(&d, Qt::Key_Return);
            QVERIFY(d.isVisible());
            if (click < 0)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                (click == 0 ? first : second)->click();
        });
        const std::optional<int> answer = askLocationQuestion(nullptr, hostKey);
        QCOMPARE(seen, (QStringList{"The identity of the remote computer (nas) is unknown.",
                                    "The identity is SHA256:<b>abc</b>."}));
        QCOMPARE(answer, click < 0 ? std::nullopt : std::optional<int>(click));
    }

    void passwordAnonymously() {
        shell::PasswordRequest request;
        request.location = "smb://nas/music";
        request.message = "Enter user and password";
        request.needsUser = true;
        request.canBeAnonymous = true;
        whenOpen("frmLocationPassword", [](QDialog& d) {
            QVERIFY(d.findChild<QRadioButton*>("optAnonymous")->isVisible());
            QVERIFY(d.findChild<QRadioButton*>("optUser")->isChecked());
            QVERIFY(!d.findChild<QLineEdit*>("txtDomain")->isVisible()); // not asked for
            d.findChild<QLineEdit*>("txtPassword")->setText("typed before");
            d.findChild<QRadioButton*>("optAnonymous")->click();
            QVERIFY(!d.findChild<QLineEdit*>("txtPassword")->isEnabled());
            d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        const std::optional<shell::Credentials> anonymous = askLocationPassword(nullptr, request);
        QVERIFY(anonymous);
        QVERIFY(anonymous->anonymous);
        QVERIFY(anonymous->password.isEmpty());
        // Where the server offers no anonymous login, there is no such choice.
        request.canBeAnonymous = false;
        whenOpen("frmLocationPassword", [](QDialog& d) {
            QVERIFY(!d.findChild<QRadioButton*>("optAnonymous")->isVisible());
            d.findChild<QLineEdit*>("txtUser")->setText("ann");
            d.findChild<QLineEdit*>("txtPassword")->setText("pw");
            d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        const std::optional<shell::Credentials> account = askLocationPassword(nullptr, request);
        QVERIFY(account);
        QVERIFY(!account->anonymous);
        QCOMPARE(account->user, QStringLiteral("ann"));
        QCOMPARE(account->password, QStringLiteral("pw"));
    }
};

QTEST_MAIN(TstLocationDialogs)
#include "tst_location_dialogs.moc"
