// The about box through the main window, on a desktop of the test's own: what the box shows,
// how it opens and closes, the device list, the toolkit's about box, the spray's answer to a
// click, and the links and the sound settings handed to the desktop's programs. Run a second
// time with ZARVI_TEST_BARE_DESKTOP=1, on a desktop with no browser, mail program or sound
// settings: the warnings, and the address on the clipboard.
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "about/formabout.h"
#include "about/product.h"
#include "about/spraypicture.h"
#include "tests/app/apptesting.h"
#include "tests/support/fake_desktop.h"

using namespace zarvi;
using namespace zarvi::testing;

namespace {

FakeDesktop* desktop = nullptr;

about::Formabout* openBox(Form1& w, const char* command = "mnuAbout") {
    action(w, command)->trigger();
    auto* box = w.findChild<about::Formabout*>("Formabout");
    if (box && !box->isVisible()) return nullptr;
    return box;
}

template <typename T> T* in(QWidget* box, const char* name) {
    return child<T>(*box, QString::fromLatin1(name));
}

void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

bool uniform(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

} // namespace

class TstAboutBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { messages_ = std::make_unique<Messages>(); }
    void cleanup() { messages_.reset(); }

    void showsNameVersionAndControls() {
        Form1 w{QString()};
        w.show();
        QPointer<about::Formabout> box = openBox(w);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QString("About Zarvi"));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        QCOMPARE(box->parentWidget(), &w);
        // "Zarvi version <major>.<minor> (Build <revision>)" from the project's version.
        const QStringList v = QString(ZARVI_VERSION).split('.');
        QCOMPARE(in<QLabel>(box, "Label1")->text(),
                 QString("Zarvi version %1.%2 (Build %3)").arg(v[0], v[1], v[2]));
        const QList<std::pair<const char*, QString>> captions{
            {"lblBuild", "multimedia browser"}, {"Label5", "Send comments and bug reports to:"},
            {"lblMail", about::kMailAddress},   {"Label3", "Download at:"},
            {"lblWeb", about::kWebPage},
        };
        for (const auto& [name, caption] : captions)
            QCOMPARE(in<QLabel>(box, name)->text(), caption);
        QVERIFY(in<QLabel>(box, "Label4")->text().contains("Copyright"));
        const QList<std::pair<const char*, QString>> buttons{
            {"bMCI", "MCI Devices..."},
            {"bMM", "Audio Properties..."},
            {"Command1", "About OLE Controls..."},
            {"bOK", "OK"},
        };
        for (const auto& [name, caption] : buttons)
            QCOMPARE(in<QPushButton>(box, name)->text(), caption);
        QCOMPARE(in<QLabel>(box, "lblWeb")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(in<QLabel>(box, "lblMail")->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(box->picture()->running());
        QCOMPARE(box->picture()->objectName(), QString("picAnim"));

        // OK unloads it; the toolbar's key makes a new one, its brush back in the middle.
        about::SprayPicture* picture = box->picture();
        picture->spray().state().PosX = 3;
        click(in<QPushButton>(box, "bOK"));
        QTRY_VERIFY(box.isNull());
        box = openBox(w, "about");
        QVERIFY(box);
        QVERIFY(box->picture()->running());
        QCOMPARE(int(box->picture()->spray().state().PosX),
                 about::Formabout::kPictureSize.width() / 2);
        QCOMPARE(int(box->picture()->spray().state().PosY),
                 about::Formabout::kPictureSize.height() / 2);
        // Esc unloads it too, the spray stopped with it.
        QPointer<about::SprayPicture> running = box->picture();
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(box.isNull());
        QVERIFY(running.isNull());
    }

    // The box stays on top when the main window does.
    void alwaysOnTopCarriesOver() {
        Form1 w{QString()};
        w.show();
        for (bool onTop : {true, false}) {
            if (action(w, "mnuAlwaysOnTop")->isChecked() != onTop)
                action(w, "mnuAlwaysOnTop")->trigger();
            QPointer<about::Formabout> box = openBox(w);
            QVERIFY(box);
            QCOMPARE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
            box->close();
            QTRY_VERIFY(box.isNull());
        }
    }

    // This engine's four devices, asked for through its command channel.
    void deviceList() {
        Form1 w{QString()};
        w.show();
        QPointer<about::Formabout> box = openBox(w);
        QVERIFY(box);
        click(in<QPushButton>(box, "bMCI"));
        QCOMPARE(messages_->icons, QList<QMessageBox::Icon>{QMessageBox::Information});
        QCOMPARE(messages_->texts,
                 QStringList{"MCI devices on this system:\r\n\r\nwaveaudio    \r\n"
                             "sequencer    \r\navivideo     \r\nMPEGVideo    "});
        box->close();
    }

    // "About OLE Controls..." shows the toolkit's about box.
    void toolkitAboutBox() {
        Form1 w{QString()};
        w.show();
        QPointer<about::Formabout> box = openBox(w);
        QVERIFY(box);
        QString seen;
        QTimer::singleShot(0, [&seen] {
            if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = m->windowTitle();
                m->accept();
            }
        });
        click(in<QPushButton>(box, "Command1"));
        QCOMPARE(seen, QString("About Qt"));
        QVERIFY(box->isVisible());
        box->close();
    }

    // With a fixed sequence the spray stands still until a click draws parameters that move
    // it; the click takes effect at once, without closing anything.
    void clickOnThePicture() {
        double value = 0.3; // size 2 and both steps near 0: every run stands still
        about::FormaboutSetup setup;
        setup.show = [](QWidget*, QMessageBox::Icon, const QString&) {};
        setup.random = [&value] { return value; };
        about::Formabout box(nullptr, setup);
        box.show();
        about::SprayPicture* picture = box.picture();
        QTest::qWait(200);
        QVERIFY(uniform(picture->image()));
        QCOMPARE(int(picture->spray().parameters().Delay), 120);
        value = 0.9; // size 6, vertical steps of 4, density 0.9
        click(picture);
        QTRY_COMPARE(int(picture->spray().parameters().Delay), 360);
        QCOMPARE(int(picture->spray().parameters().Steps), 6);
        QVERIFY(picture->spray().parameters().AxisOnly);
        QTRY_VERIFY(!uniform(picture->image()));
        QCOMPARE(int(picture->spray().state().PosX), about::Formabout::kPictureSize.width() / 2);
        box.close();
        QVERIFY(!picture->running());
    }

    // The web page, the mail and the sound settings go to the desktop's programs.
    void linksAndSoundSettingsStartPrograms() {
        Form1 w{QString()};
        w.show();
        QPointer<about::Formabout> box = openBox(w);
        QVERIFY(box);
        click(in<QLabel>(box, "lblWeb"));
        QCOMPARE(desktop->argumentsOf("browser"), QList<QByteArray>{about::kWebPage.toUtf8()});
        click(in<QLabel>(box, "lblMail"));
        QCOMPARE(desktop->argumentsOf("mailer"),
                 QList<QByteArray>{"mailto:zarvi@example.org?subject=Zarvi%20v" +
                                   QByteArray(ZARVI_VERSION)});
        click(in<QPushButton>(box, "bMM"));
        QVERIFY(desktop->argumentsOf("pavucontrol").isEmpty());
        QVERIFY(desktop->wasStarted("pavucontrol"));
        box->close();
        QTRY_VERIFY(box.isNull());
        for (const char* command : {"mnuWeb", "web"}) {
            desktop->forget("browser");
            action(w, command)->trigger();
            QCOMPARE(desktop->argumentsOf("browser"), QList<QByteArray>{about::kWebPage.toUtf8()});
        }
        QCOMPARE(messages_->texts, QStringList{});
    }

    // Tab reaches both links; Enter or Space opens them; screen readers hear links.
    void linksFromTheKeyboard() {
        desktop->forget("browser");
        desktop->forget("mailer");
        Form1 w{QString()};
        w.show();
        QPointer<about::Formabout> box = openBox(w);
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowActive(box));
        QLabel* web = in<QLabel>(box, "lblWeb");
        QLabel* mail = in<QLabel>(box, "lblMail");
        QSet<QWidget*> reached;
        for (int i = 0; i < 12; ++i) {
            reached << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY(reached.contains(web));
        QVERIFY(reached.contains(mail));
        for (QLabel* link : {web, mail}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(link);
            QCOMPARE(a->role(), QAccessible::Link);
            QCOMPARE(a->text(QAccessible::Name), link->text());
            QVERIFY(a->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
        web->setFocus();
        QTest::keyClick(web, Qt::Key_Return);
        QCOMPARE(desktop->argumentsOf("browser"), QList<QByteArray>{about::kWebPage.toUtf8()});
        mail->setFocus();
        QTest::keyClick(mail, Qt::Key_Space);
        QCOMPARE(desktop->argumentsOf("mailer").size(), 1);
        QVERIFY(box->isVisible());
        QCOMPARE(messages_->texts, QStringList{});
    }

private:
    std::unique_ptr<Messages> messages_;
};

// No browser, mail program or sound settings on this desktop.
class TstAboutBoxBareDesktop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failuresWarnAndCopyTheAddress_data() {
        QTest::addColumn<QString>("control"); // in the box, or a command of the window
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        const QString browser =
            "Cannot start Browser. The following URL will be copied to Clipboard:\r\n\r\n" +
            about::kWebPage +
            "\r\n\r\nPlease run your Internet Browser manually then paste text in the Address "
            "field.";
        QTest::newRow("lblWeb") << "lblWeb" << browser << about::kWebPage;
        QTest::newRow("mnuWeb") << "mnuWeb" << browser << about::kWebPage;
        QTest::newRow("web") << "web" << browser << about::kWebPage;
        QTest::newRow("lblMail")
            << "lblMail"
            << "Cannot start Mail program. The following E-mail address will be copied to "
               "Clipboard:\r\n\r\n" +
                   about::kMailAddress +
                   "\r\n\r\nPlease run your Mail program manually then paste text in the Address "
                   "field."
            << about::kMailAddress;
        QTest::newRow("bMM") << "bMM"
                             << "Cannot start Audio Properties."
                             << "untouched";
    }
    void failuresWarnAndCopyTheAddress() {
        QFETCH(QString, control);
        Messages messages;
        Form1 w{QString()};
        w.show();
        QApplication::clipboard()->setText("untouched");
        QPointer<about::Formabout> box;
        if (control.startsWith("mnu") || control == "web") {
            action(w, control)->trigger();
        } else {
            box = openBox(w);
            QVERIFY(box);
            click(box->findChild<QWidget*>(control));
        }
        QCOMPARE(messages.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
        QTEST(messages.texts.value(0), "text");
        QTEST(QApplication::clipboard()->text(), "clipboard");
        if (box) box->close();
    }
};

int main(int argc, char** argv) {
    // The desktop first: GIO reads its folders once, at its first use.
    FakeDesktop fake;
    desktop = &fake;
    const bool bare = qEnvironmentVariableIsSet("ZARVI_TEST_BARE_DESKTOP");
    if (!bare) {
        fake.addRecorder("browser");
        fake.addRecorder("mailer");
        fake.addRecorder("pavucontrol");
        fake.addApplication("browser.desktop", "Browser", "browser %u", "x-scheme-handler/https;");
        fake.addApplication("mailer.desktop", "Mailer", "mailer %u", "x-scheme-handler/mailto;");
        fake.setDefaults(
            {"x-scheme-handler/https=browser.desktop", "x-scheme-handler/mailto=mailer.desktop"});
    }
    QApplication app(argc, argv);
    if (bare) {
        TstAboutBoxBareDesktop test;
        return QTest::qExec(&test, argc, argv);
    }
    TstAboutBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_about_box.moc"
