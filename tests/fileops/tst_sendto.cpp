// The Send To menu's layout from the two launcher folders.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "fileops/sendto.h"

using namespace zarvi::fileops;

class TstSendTo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void captions();
};

void TstSendTo::layout_data() {
    QTest::addColumn<QStringList>("own");
    QTest::addColumn<QStringList>("user");
    // Expected items: a caption, "-" for the separator item, "(hidden)" for a hidden item 0.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("separator");
    QTest::newRow("two own, three user")
        << QStringList{"Editor.desktop", "Burner.desktop"}
        << QStringList{"Mail.desktop", "Archive.desktop", "Bluetooth.desktop"}
        << QStringList{"Burner", "Editor", "-", "Archive", "Bluetooth", "Mail"} << true;
    QTest::newRow("own empty") << QStringList{} << QStringList{"Mail.desktop", "Archive.desktop"}
                               << QStringList{"(hidden)", "Archive", "Mail"} << true;
    QTest::newRow("user empty") << QStringList{"Editor.desktop"} << QStringList{}
                                << QStringList{"Editor", "-"} << true;
    QTest::newRow("nothing anywhere")
        << QStringList{} << QStringList{} << QStringList{"(hidden)"} << false;
    QTest::newRow("other files are left out")
        << QStringList{"notes.txt", "Player.desktop", "old.lnk"} << QStringList{"readme"}
        << QStringList{"Player", "-"} << true;
}

void TstSendTo::layout() {
    QFETCH(QStringList, own);
    QFETCH(QStringList, user);
    QFETCH(QStringList, items);
    QFETCH(bool, separator);
    QTemporaryDir dir;
    const QString ownFolder = dir.filePath("Zarvi/sendto");
    const QString userFolder = dir.filePath("Thunar/sendto");
    QDir().mkpath(ownFolder);
    QDir().mkpath(userFolder);
    for (const QString& f : own)
        QFile(ownFolder + "/" + f).open(QIODevice::WriteOnly);
    for (const QString& f : user)
        QFile(userFolder + "/" + f).open(QIODevice::WriteOnly);

    const SendToMenu menu = buildSendToMenu(ownFolder, userFolder);
    QCOMPARE(menu.list.size(), menu.captions.size());
    QStringList shown;
    for (int i = 0; i < menu.captions.size(); ++i)
        shown << (i == 0 && !menu.showFirst ? "(hidden)" : menu.captions.at(i));
    QCOMPARE(shown, items);
    QCOMPARE(menu.showSeparator, separator);
    for (int i = 0; i < menu.list.size(); ++i) {
        const QString& element = menu.list.at(i);
        if (menu.captions.at(i) == "-")
            QCOMPARE(element, QString());
        else if (i == 0 && !menu.showFirst)
            QCOMPARE(element, ownFolder + "/");
        else
            QVERIFY2(isLauncher(element) && QFile::exists(element), qPrintable(element));
    }
}

void TstSendTo::captions() {
    QCOMPARE(sendToCaption("/x/My Editor.desktop"), QString("My Editor"));
    QCOMPARE(sendToCaption("/x/org.gnome.Totem.desktop"), QString("org.gnome.Totem"));
    QVERIFY(!isLauncher(""));
    QVERIFY(!isLauncher("/x/sendto/"));
}

QTEST_GUILESS_MAIN(TstSendTo)
#include "tst_sendto.moc"
