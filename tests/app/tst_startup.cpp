// Start-up and shutdown of the main window: what a first run leaves in the settings, what a
// second run restores, and how a path on the command line is taken apart.
#include <QComboBox>
#include <QLabel>
#include <QtTest>

#include "app/coolbar.h"
#include "apptesting.h"
#include "catalogue/recentfolders.h"
#include "platform/settings/settings.h"
#include "platform/shell/local_name.h"
#include <gio/gio.h>

using namespace zarvi;
using namespace zarvi::testing;
using zarvi::testing::FreshSettings;
using zarvi::testing::Messages;
using zarvi::testing::writeSilentWave;

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstRunWritesExactlyTheShutdownKeys();
    void secondRunRestoresWidthAndBandRows();
    void maximisedShutdownKeepsGeometry();
    void pathsFromTheCommandLine_data();
    void pathsFromTheCommandLine();
    void startupBrowseLastWithoutRecentFolder();
    void unreadableSettingsFileIsKeptAside();
    void namesThatAreNotUtf8Open();
    void networkLocations();
};

void TestStartup::firstRunWritesExactlyTheShutdownKeys() {
    FreshSettings fresh;
    Messages messages;
    {
        Form1 w{QString()};
        w.show();
        w.Inizializzazione();
        w.close();
    }
    QStringList expected{"X", "Y", "Width", "Loop", "Auto", "AutoPlay", "SubDir", "AlwaysOnTop"};
    for (int n = 1; n <= 6; ++n)
        expected << QString("BandWidth%1").arg(n) << QString("BandRow%1").arg(n);
    QStringList keys = fresh.keys("Options");
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);
    QCOMPARE(settings::read("Options", "Loop"), QString("0"));
    QCOMPARE(settings::read("Options", "Auto"), QString("1"));
    QCOMPARE(settings::read("Options", "AutoPlay"), QString("1"));
    QCOMPARE(settings::read("Options", "SubDir"), QString("1"));
    QCOMPARE(settings::read("Options", "AlwaysOnTop"), QString("0"));
    for (const char* key : {"X", "Y", "Width"}) {
        bool ok = false;
        settings::read("Options", key).toLongLong(&ok);
        QVERIFY2(ok, key); // decimal twips
    }
    QVERIFY(settings::read("Options", "Width").toLongLong() > 0);
    for (int n = 1; n <= 6; ++n) {
        const QString row = settings::read("Options", QString("BandRow%1").arg(n));
        QVERIFY2(row == "-1" || row == "0", qPrintable(row));
        QVERIFY(settings::read("Options", QString("BandWidth%1").arg(n)).toInt() > 0);
    }
    // A fresh start shows six rows, one band each; band 1's flag is stored as a row start.
    QCOMPARE(settings::read("Options", "BandRow2"), QString("-1"));
    QVERIFY(messages.texts.isEmpty());
}

void TestStartup::secondRunRestoresWidthAndBandRows() {
    FreshSettings fresh;
    Messages messages;
    int widthBefore = 0;
    {
        Form1 w{QString()};
        w.show();
        w.Inizializzazione();
        w.resize(w.width() + 77, w.height());
        // The file box dragged into the row of the folder box.
        named(w).CoolBar1->setBandNewRow(3, false);
        widthBefore = w.width();
        QCOMPARE(named(w).CoolBar1->rowCount(), 5);
        w.close();
    }
    QCOMPARE(settings::read("Options", "BandRow3"), QString("0"));
    Form1 again{QString()};
    again.show();
    again.Inizializzazione();
    QCOMPARE(again.width(), widthBefore);
    QVERIFY(!named(again).CoolBar1->bandNewRow(3));
    QVERIFY(named(again).CoolBar1->bandNewRow(2));
    QCOMPARE(named(again).CoolBar1->rowCount(), 5);
    again.close();
}

void TestStartup::maximisedShutdownKeepsGeometry() {
    FreshSettings fresh;
    Messages messages;
    settings::write("Options", "X", "1500");
    settings::write("Options", "Y", "1200");
    settings::write("Options", "Width", "6000");
    Form1 w{QString()};
    w.showMaximized();
    QTRY_VERIFY(w.isMaximized());
    w.close();
    QCOMPARE(settings::read("Options", "X"), QString("1500"));
    QCOMPARE(settings::read("Options", "Y"), QString("1200"));
    QCOMPARE(settings::read("Options", "Width"), QString("6000"));
    // The modes are written whatever the window's state.
    QCOMPARE(settings::read("Options", "SubDir"), QString("0"));
}

void TestStartup::pathsFromTheCommandLine_data() {
    QTest::addColumn<QString>("command"); // %1 stands for the fixture folder
    QTest::addColumn<QString>("folder");  // CurrentFolder afterwards, "" when unchanged
    QTest::addColumn<QString>("message"); // start of the warning, "" for none
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("quoted file") << "\"%1/music/a.wav\""
                                 << "%1/music"
                                 << "";
    QTest::newRow("quotes only at the start") << "\"\"%1/music"
                                              << "%1/music"
                                              << "";
    QTest::newRow("folder with trailing blanks") << "%1/music   "
                                                 << "%1/music"
                                                 << "";
    QTest::newRow("folder whose name ends in a blank") << "%1/blank "
                                                       << "%1/blank "
                                                       << "";
    QTest::newRow("file with trailing blanks is not trimmed")
        << "%1/music/a.wav  "
        << ""
        << "Cannot open %1/music/a.wav  \r\n\r\nNo such file";
    QTest::newRow("bare file name") << "a.wav"
                                    << ""
                                    << "Cannot open a.wav\r\n\r\n";
    QTest::newRow("missing path") << "%1/nothing/here"
                                  << ""
                                  << "Cannot open %1/nothing/here\r\n\r\nNo such file or directory";
    QTest::newRow("file in the root folder") << "/"
                                             << "/"
                                             << "";
}

void TestStartup::pathsFromTheCommandLine() {
    QFETCH(QString, command);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    FreshSettings fresh;
    Messages messages;
    QTemporaryDir tree;
    QVERIFY(QDir(tree.path()).mkpath("music"));
    QVERIFY(QDir(tree.path()).mkpath("blank "));
    QFile f(tree.path() + "/music/a.wav");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    Form1 w{QString()};
    // Listing the root folder recursively would take long; only its own files are wanted here.
    press(w, "subdir", false);
    w.NewFileOrFolder(command.arg(tree.path()));
    QCOMPARE(w.context()->CurrentFolder(), folder.arg(tree.path()));
    const QString expected = message.arg(tree.path());
    if (expected.isEmpty()) {
        for (const QString& t : messages.texts)
            QVERIFY2(!t.startsWith("Cannot open"), qPrintable(t));
    } else {
        QVERIFY(!messages.texts.isEmpty());
        QVERIFY2(messages.texts.first().startsWith(expected), qPrintable(messages.texts.first()));
        QCOMPARE(messages.icons.first(), QMessageBox::Warning);
    }
}

void TestStartup::startupBrowseLastWithoutRecentFolder() {
    FreshSettings fresh;
    Messages messages;
    settings::write("Options", "Startup", "1");
    Form1 w{QString()};
    w.show();
    w.Inizializzazione();
    QCOMPARE(w.context()->CurrentFolder(), QString());
    QVERIFY(w.context()->listIsEmpty());
    QVERIFY(messages.texts.isEmpty());
}

void TestStartup::unreadableSettingsFileIsKeptAside() {
    FreshSettings fresh;
    Messages messages;
    QVERIFY(QDir().mkpath(QFileInfo(fresh.file()).path()));
    QFile broken(fresh.file());
    QVERIFY(broken.open(QIODevice::WriteOnly));
    static const char bytes[] = "\x01\x02 not a settings file\0\xff\n";
    const QByteArray garbage(bytes, sizeof bytes - 1);
    broken.write(garbage);
    broken.close();
    {
        Form1 w{QString()};
        w.show();
        w.Inizializzazione();
        QVERIFY(w.isVisible());
        QVERIFY(pressed(w, "subdir")); // the defaults
        w.close();
    }
    QCOMPARE(messages.texts.size(), 1);
    QCOMPARE(messages.icons.first(), QMessageBox::Warning);
    const QStringList aside =
        QDir(QFileInfo(fresh.file()).path()).entryList({"Zarvi.conf.unreadable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(fresh.file()).path() + "/" + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), garbage);
    QVERIFY(fresh.keys("Options").contains("Width")); // a new file took its place
}

// Files whose names are not UTF-8 (Latin-1 copies, damaged names): listed, shown readably,
// and each opens, from the list and as a path of its own.
void TestStartup::namesThatAreNotUtf8Open() {
    FreshSettings fresh;
    Messages messages;
    QTemporaryDir tree;
    const QByteArray folder = QFile::encodeName(tree.path());
    const QList<QByteArray> names{"bad\xff\xfe.wav", "caf\xe9.wav", "plain.wav"};
    for (const QByteArray& name : names)
        QVERIFY(writeSilentWave(folder + '/' + name));
    settings::write("Options", "AutoPlay", "0");
    Form1 w{QString()};
    zarvi::testing::press(w, "subdir", false);
    w.GetExtensions();
    w.NewFileOrFolder(tree.path());
    QCOMPARE(w.context()->FileList().size(), 3);
    QStringList captions;
    for (int i = 0; i < 3; ++i) {
        captions << named(w).cmbWav->itemText(i);
        QCOMPARE(shell::encodeLocalName(w.context()->FileList().at(i)), folder + '/' + names.at(i));
        w.context()->setCurrentIndex(i);
        w.Suona();
        QCOMPARE(named(w).lblSize->text().isEmpty(), false); // the file's facts were found
        QCOMPARE(named(w).lblFormat->text().isEmpty(), false);
    }
    QCOMPARE(captions, QStringList({"badÿþ.wav", "café.wav", "plain.wav"}));
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(" | ")));

    // The path of one of them, as a command line or a hand-over brings it.
    const QString latin1 = shell::decodeLocalName(folder + "/caf\xe9.wav");
    w.NewFileOrFolder(latin1);
    QCOMPARE(w.context()->CurrentIndex(), 1);
    QCOMPARE(w.context()->CurrentFile(), latin1);
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(" | ")));
}

namespace {
QString locationRoot;
GFile* mountedLocation(GVfs*, const char* identifier, gpointer) {
    // zarvitest://share/x is locationRoot/x, as a mounted share is its FUSE folder.
    const QString rest =
        QString::fromUtf8(identifier).mid(QStringLiteral("zarvitest://share").size());
    return g_file_new_for_path((locationRoot + rest).toUtf8().constData());
}
} // namespace

void TestStartup::networkLocations() {
    FreshSettings fresh;
    Messages messages;
    QTemporaryDir tree;
    QVERIFY(QDir(tree.path()).mkpath("music"));
    QVERIFY(writeSilentWave(QFile::encodeName(tree.path() + "/music/a.wav")));
    locationRoot = tree.path();
    QVERIFY(g_vfs_register_uri_scheme(g_vfs_get_default(), "zarvitest", mountedLocation, nullptr,
                                      nullptr, nullptr, nullptr, nullptr));
    Form1 w{QString()};
    press(w, "subdir", false);
    w.GetExtensions();
    // A mounted location opens by the local folder GIO gives it.
    w.NewFileOrFolder(QStringLiteral("zarvitest://share/music"));
    QCOMPARE(w.context()->CurrentFolder(), tree.path() + "/music");
    QCOMPARE(w.context()->FileList().toStringList(), QStringList{tree.path() + "/music/a.wav"});
    // The box and the title show the location, at its folder and below it, not its local path.
    auto* box = child<QComboBox>(w, "cmbFolder");
    QCOMPARE(box->currentText(), QStringLiteral("zarvitest://share/music"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Zarvi - zarvitest://share/music"));
    QVERIFY(QDir(tree.path()).mkpath("music/rock"));
    QVERIFY(writeSilentWave(QFile::encodeName(tree.path() + "/music/rock/b.wav")));
    QVERIFY(writeSilentWave(QFile::encodeName(tree.path() + "/c.wav")));
    w.NewFileOrFolder(tree.path() + "/music/rock");
    QCOMPARE(box->currentText(), QStringLiteral("zarvitest://share/music/rock"));
    w.NewFileOrFolder(tree.path() + "/music");
    QCOMPARE(w.windowTitle(), QStringLiteral("Zarvi - zarvitest://share/music"));
    // The recent folders keep the location's URI; the box's sub-folder items show it too and
    // open by their local paths.
    QCOMPARE(catalogue::recentFolder(1), QStringLiteral("zarvitest://share/music"));
    QCOMPARE(catalogue::recentFolder(2), QStringLiteral("zarvitest://share/music/rock"));
    QCOMPARE(menuItems(w, "mnuFile", "MRUfolder").value(0)->text(),
             QStringLiteral("&1 zarvitest://share/music"));
    dropDownFolderBox(w);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    QCOMPARE(items, QStringList({"zarvitest://share/music", "zarvitest://share/music/rock"}));
    box->setCurrentIndex(1);
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 1));
    QTRY_COMPARE(w.context()->CurrentFolder(), tree.path() + "/music/rock");
    QCOMPARE(box->currentText(), QStringLiteral("zarvitest://share/music/rock"));
    // Above the location is no part of it.
    w.mnuUpOneLevel_Click();
    w.mnuUpOneLevel_Click();
    QCOMPARE(box->currentText(), tree.path());
    QCOMPARE(catalogue::recentFolder(1), tree.path());
    QCOMPARE(catalogue::recentFolder(3), QStringLiteral("zarvitest://share/music/rock"));
    // A stored URI opens the location again, from the menu and at the next start; a local
    // path stored by an older version still opens.
    menuItems(w, "mnuFile", "MRUfolder").value(2)->trigger();
    QCOMPARE(w.context()->CurrentFolder(), tree.path() + "/music/rock");
    QCOMPARE(w.windowTitle(), QStringLiteral("Zarvi - zarvitest://share/music/rock"));
    settings::write("Options", "Startup", "1");
    {
        Form1 again{QString()};
        again.show();
        again.Inizializzazione();
        QCOMPARE(again.context()->CurrentFolder(), tree.path() + "/music/rock");
        QCOMPARE(child<QComboBox>(again, "cmbFolder")->currentText(),
                 QStringLiteral("zarvitest://share/music/rock"));
        again.close();
    }
    settings::write("Recent File List", "2", tree.path() + "/music");
    menuItems(w, "mnuFile", "MRUfolder").value(1)->trigger();
    QCOMPARE(w.context()->CurrentFolder(), tree.path() + "/music");
    settings::write("Options", "Startup", "0");
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(" | ")));
    g_vfs_unregister_uri_scheme(g_vfs_get_default(), "zarvitest");
    // Locations that cannot be mounted: the call returns at once, the window stays where it
    // was, and the message names the location and the reason.
    for (const QString& uri :
         {QStringLiteral("sftp://127.0.0.1:1/x"), QStringLiteral("nosuchscheme://host/music")}) {
        messages.texts.clear();
        w.NewFileOrFolder(uri);
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(w.context()->CurrentFolder(), tree.path() + "/music");
        QTRY_VERIFY_WITH_TIMEOUT(!messages.texts.isEmpty(), 20000);
        const QString prefix = "Cannot open " + uri + "\r\n\r\n";
        QVERIFY2(messages.texts.first().startsWith(prefix), qPrintable(messages.texts.first()));
        QVERIFY(messages.texts.first().size() > prefix.size());
    }
    // A path given while a mount is under way replaces it: only the path opens.
    messages.texts.clear();
    w.NewFileOrFolder(QStringLiteral("nosuchscheme://host/music"));
    w.NewFileOrFolder(tree.path());
    QCOMPARE(w.context()->CurrentFolder(), tree.path());
    w.NewFileOrFolder(QStringLiteral("nosuchscheme://host/last"));
    QTRY_VERIFY_WITH_TIMEOUT(!messages.texts.isEmpty(), 20000);
    QCoreApplication::processEvents();
    for (const QString& t : messages.texts)
        QVERIFY2(!t.contains("nosuchscheme://host/music"), qPrintable(t));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
