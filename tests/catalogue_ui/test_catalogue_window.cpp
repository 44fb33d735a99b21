// Listing, moving through the list, the folder box and the recent folders, through the main
// window as the user meets them.

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "app/imagebutton.h"
#include "app/messages.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "tests/app/apptesting.h"
#include "tests/catalogue/tree.h"

using zarvi::Form1;
using namespace zarvi::testing;
namespace settings = zarvi::settings;

namespace {

QStringList itemTexts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

QStringList storedRecent() {
    QStringList folders;
    for (int k = 1; k <= 9; ++k)
        folders << settings::read("Recent File List", QString::number(k));
    return folders;
}

} // namespace

class TestCatalogueWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<Form1> w;
    QStringList messages;

    // A folder of `n` playable wave files (a tenth of a second of silence) named f00.wav...
    QString folderOf(QTemporaryDir& dir, int n, const QString& sub = QString()) {
        const QString folder = sub.isEmpty() ? dir.path() : dir.path() + u'/' + sub.chopped(1);
        QDir().mkpath(folder);
        for (int i = 0; i < n; ++i) {
            QFile file(folder + QStringLiteral("/f%1.wav").arg(i, 2, 10, QChar('0')));
            if (!file.open(QIODevice::WriteOnly)) return QString();
            file.write(silentWave());
        }
        return folder;
    }

    void list(const QString& folder, bool subdir = false) {
        press(*w, "subdir", subdir);
        w->context()->setCurrentFolder(folder);
        w->Lista();
    }

private Q_SLOTS:
    void init() {
        for (int k = 1; k <= 9; ++k)
            settings::remove("Recent File List", QString::number(k));
        for (const char* key : {"WrapAround", "FullPath", "FullPathFolder", "Other"})
            settings::remove("Options", key);
        settings::write("Options", "AutoPlay", "0");
        settings::write("Options", "SubDir", "0");
        messages.clear();
        zarvi::setMessageSink([this](QMessageBox::Icon, const QString& t) { messages << t; });
        w = std::make_unique<Form1>(QString());
        startWindow(*w);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup() {
        w.reset();
        zarvi::setMessageSink({});
    }

    void listingFillsTheWindow() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"c.mid", "a.wav", "B.mp3", "notes.txt", "x.wav/"});
        list(dir.path() + "/");
        QCOMPARE(w->context()->CurrentFolder(), dir.path());
        QCOMPARE(itemTexts(named(*w).cmbWav), QStringList({"a.wav", "B.mp3", "c.mid"}));
        QCOMPARE(w->context()->FileList().first(), dir.path() + "/a.wav");
        QCOMPARE(named(*w).cmbWav->currentIndex(), 0);
        QCOMPARE(w->context()->CurrentIndex(), 0);
        // The box keeps the folder as typed; the variable loses its trailing slash.
        QCOMPARE(itemTexts(named(*w).cmbFolder), QStringList({dir.path() + "/"}));
        QCOMPARE(w->windowTitle(), "Zarvi - " + dir.path() + "/");
        QVERIFY(named(*w).Slider1->isEnabled());
        QCOMPARE(named(*w).Slider1->maximum(), 2);
        QVERIFY(named(*w).cmbWav->isEnabled() && named(*w).mnuNext->isEnabled());
        QCOMPARE(settings::read("Recent File List", "1"), dir.path());

        settings::write("Options", "FullPathFolder", "0");
        list(dir.path());
        QCOMPARE(w->windowTitle(), "Zarvi - " + QFileInfo(dir.path()).fileName());
    }

    void emptyFolderAndSingleFile() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"empty/", "one/solo.au"});
        list(dir.path() + "/one");
        QCOMPARE(named(*w).cmbWav->count(), 1);
        QCOMPARE(named(*w).cmbWav->currentIndex(), 0);
        QVERIFY(!named(*w).Slider1->isEnabled());

        list(dir.path() + "/empty");
        QCOMPARE(named(*w).lblFormat->text(), QString("no files"));
        QCOMPARE(named(*w).cmbWav->count(), 0);
        QVERIFY(w->context()->listIsEmpty());
        QVERIFY(w->context()->CurrentFile().isEmpty());
        QVERIFY(!named(*w).Slider1->isEnabled());
        QCOMPARE(named(*w).Slider1->value(), 0);
        QCOMPARE(named(*w).Slider1->maximum(), 1);
        QVERIFY(!named(*w).cmbWav->isEnabled() && !named(*w).mnuNext->isEnabled());
        QCOMPARE(named(*w).ImgNext->toolTip(), QString("Next - End of list (Shift+Click)"));
        QCOMPARE(named(*w).ImgPrevious->toolTip(),
                 QString("Previous - Start of list (Shift+Click)"));
        QCOMPARE(settings::read("Recent File List", "1"), dir.path() + "/one");
    }

    void subFoldersAndFullPath() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"b.wav", "a/z.wav", "c.wav", "Rock/x.wav"});
        list(dir.path(), true);
        QCOMPARE(itemTexts(named(*w).cmbWav),
                 QStringList({"a/z.wav", "b.wav", "c.wav", "Rock/x.wav"}));
        QCOMPARE(named(*w).lblNum->text(),
                 QString("4")); // the scan's counter shows the final count

        settings::write("Options", "FullPath", "0");
        list(dir.path(), true);
        QCOMPARE(itemTexts(named(*w).cmbWav), QStringList({"z.wav", "b.wav", "c.wav", "x.wav"}));
    }

    void refreshKeepsThePositionWhileItExists() {
        QTemporaryDir dir;
        const QString folder = folderOf(dir, 6);
        list(folder);
        w->context()->setCurrentIndex(2);
        w->Aggiorna();
        QCOMPARE(w->context()->CurrentIndex(), 2);
        QCOMPARE(named(*w).cmbWav->currentIndex(), 2);
        QCOMPARE(w->context()->CurrentFile(), folder + "/f02.wav");
        w->context()->setCurrentIndex(5); // the last entry is kept too
        w->Aggiorna();
        QCOMPARE(w->context()->CurrentIndex(), 5);
        QCOMPARE(w->context()->CurrentFile(), folder + "/f05.wav");

        w->context()->setCurrentIndex(5);
        for (const char* name : {"f03.wav", "f04.wav", "f05.wav"})
            QVERIFY(QFile::remove(folder + '/' + name));
        w->Aggiorna();
        QCOMPARE(w->context()->CurrentIndex(), 0);
        QCOMPARE(w->context()->CurrentFile(), folder + "/f00.wav");
        QCOMPARE(named(*w).lblNum->text(), QString("1/3"));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
    }

    void aPathArrivingDuringAListingEndsItAndOpensAfterIt() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"a/1.wav", "b/2.wav"});
        // Queued as the listing of a starts (a hand-over, say): it is delivered while the
        // listing lets pending events run, cancels that listing and opens once it has ended.
        QMetaObject::invokeMethod(
            w.get(), [this, &dir] { w->NewFileOrFolder(dir.path() + "/b"); }, Qt::QueuedConnection);
        w->NewFileOrFolder(dir.path() + "/a");
        QCOMPARE(named(*w).lblFormat->text(), QString("listing cancelled"));
        QVERIFY(w->context()->listIsEmpty());
        QTRY_COMPARE(w->context()->CurrentFolder(), dir.path() + "/b");
        QCOMPARE(storedRecent().mid(0, 2), QStringList({dir.path() + "/b", QString()}));
        QCOMPARE(w->context()->CurrentFile(), dir.path() + "/b/2.wav");
    }

    void fileLocationsOpenTheirPaths() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/My Music";
        QVERIFY(QDir().mkpath(folder));
        for (const char* name : {"a.wav", "b #2.wav"}) {
            QFile file(folder + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(silentWave()) > 0);
        }
        w->NewFileOrFolder(QUrl::fromLocalFile(folder).toString());
        QCOMPARE(w->context()->CurrentFolder(), folder);
        QCOMPARE(w->context()->CurrentFile(), folder + "/a.wav");
        w->NewFileOrFolder(QUrl::fromLocalFile(folder + "/b #2.wav").toString(QUrl::FullyEncoded));
        QCOMPARE(w->context()->CurrentFile(), folder + "/b #2.wav");
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
        w->NewFileOrFolder("file://otherhost" + folder);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith("Cannot open file://otherhost"));
    }

    void nextAndPreviousWithAndWithoutWrapAround() {
        QTemporaryDir dir;
        list(folderOf(dir, 3));
        w->mnuEndList_Click();
        QCOMPARE(w->context()->CurrentIndex(), 2);
        w->context()->setCurrentFile({}); // a replay would set it again
        w->NextFile();
        QCOMPARE(w->context()->CurrentIndex(), 2);
        QVERIFY(w->context()->CurrentFile().isEmpty());
        w->mnuStartList_Click();
        w->PreviousFile();
        QCOMPARE(w->context()->CurrentIndex(), 0);

        settings::write("Options", "WrapAround", "1"); // read at every move
        w->PreviousFile();
        QCOMPARE(w->context()->CurrentIndex(), 2);
        w->NextFile();
        QCOMPARE(w->context()->CurrentIndex(), 0);
        QCOMPARE(named(*w).cmbWav->currentIndex(), 0);
        QCOMPARE(named(*w).Slider1->value(), 0);
    }

    void emptyListMoves() {
        QTemporaryDir dir;
        list(dir.path());
        w->NextFile();
        w->PreviousFile();
        w->mnuEndList_Click();
        QCOMPARE(w->context()->CurrentIndex(), 0);
        settings::write("Options", "WrapAround", "1");
        w->NextFile();
        w->PreviousFile();
        QCOMPARE(w->context()->CurrentIndex(), 0);
        QVERIFY(w->context()->CurrentFile().isEmpty());
    }

    void digitJumpNeverLeavesTheList() {
        QTemporaryDir dir;
        list(folderOf(dir, 10));
        settings::write("Options", "WrapAround", "1");
        w->context()->setCurrentIndex(6);
        w->Zompa('4');
        QCOMPARE(w->context()->CurrentIndex(), 6);
        w->Zompa('3');
        QCOMPARE(w->context()->CurrentIndex(), 9);
        QCOMPARE(w->context()->CurrentFile(), w->context()->FileList().at(9));
    }

    void keysMoveThroughTheList() {
        QTemporaryDir dir;
        list(folderOf(dir, 10));
        named(*w).Picture2->setFocus();
        // Each press is a separate object, as the events of a real session are.
        std::vector<std::unique_ptr<QKeyEvent>> sent;
        auto press = [&](Qt::Key key, const QString& text = QString(),
                         Qt::KeyboardModifiers mods = Qt::NoModifier) {
            sent.push_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, key, mods, text));
            QApplication::sendEvent(named(*w).Picture2, sent.back().get());
            return w->context()->CurrentIndex();
        };
        QCOMPARE(press(Qt::Key_Space, " "), 1);
        QCOMPARE(press(Qt::Key_5, "5"), 6);
        QCOMPARE(press(Qt::Key_End), 9);
        QCOMPARE(press(Qt::Key_Space, " ", Qt::ShiftModifier), 8);
        QCOMPARE(press(Qt::Key_Home), 0);
        QCOMPARE(press(Qt::Key_9, "9"), 9);
        QCOMPARE(press(Qt::Key_1, "1"), 9); // past the end: no jump

        named(*w).cmbFolder->lineEdit()->setFocus(); // typing in the folder box moves nothing
        sent.push_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier));
        QApplication::sendEvent(named(*w).cmbFolder->lineEdit(), sent.back().get());
        QCOMPARE(w->context()->CurrentIndex(), 9);
    }

    void fileBoxChoice() {
        QTemporaryDir dir;
        list(folderOf(dir, 4));
        QSignalSpy activated(named(*w).cmbWav, &QComboBox::activated);
        named(*w).cmbWav->setCurrentIndex(2);
        Q_EMIT named(*w).cmbWav->activated(2);
        QCOMPARE(w->context()->CurrentIndex(), 2);
        QCOMPARE(w->context()->CurrentFile(), w->context()->FileList().at(2));
        w->context()->setCurrentFile({});
        Q_EMIT named(*w).cmbWav->activated(2); // the file already current: nothing happens
        QVERIFY(w->context()->CurrentFile().isEmpty());
    }

    void imageButtons() {
        QTemporaryDir dir;
        list(folderOf(dir, 5));
        w->Suona();
        zarvi::ImageButton* next = named(*w).ImgNext;
        QTest::mousePress(next, Qt::RightButton);
        QCOMPARE(next->imageKey(), QString("next"));
        QTest::mouseRelease(next, Qt::RightButton);
        QCOMPARE(w->context()->CurrentIndex(), 0);

        QTest::mousePress(next, Qt::LeftButton);
        QCOMPARE(next->imageKey(), QString("nextd"));
        QTest::mouseRelease(next, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(next->imageKey(), QString("next"));
        QCOMPARE(w->context()->CurrentIndex(), 1);
        QTest::mouseClick(next, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(w->context()->CurrentIndex(), 4);
        QTest::mouseClick(named(*w).ImgPrevious, Qt::LeftButton);
        QCOMPARE(w->context()->CurrentIndex(), 3);
        QTest::mouseClick(named(*w).ImgPrevious, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(w->context()->CurrentIndex(), 0);

        Q_EMIT next->mouseMove();
        QCOMPARE(next->toolTip(), "Next (" + w->context()->FileList().at(1) + ")");
        Q_EMIT named(*w).ImgPrevious->mouseMove();
        QCOMPARE(named(*w).ImgPrevious->toolTip(), QString("Previous"));
        w->mnuEndList_Click();
        Q_EMIT next->mouseMove();
        QCOMPARE(next->toolTip(), QString("Next"));
        Q_EMIT named(*w).ImgPrevious->mouseMove();
        QCOMPARE(named(*w).ImgPrevious->toolTip(),
                 "Previous (" + w->context()->FileList().at(3) + ")");
    }

    void filesSliderReleaseMoves() {
        QTemporaryDir dir;
        list(folderOf(dir, 5));
        named(*w).Slider1->setValue(3);
        QCOMPARE(w->context()->CurrentIndex(), 0); // moving the thumb does not play
        Q_EMIT named(*w).Slider1->sliderMoved(3);
        QCOMPARE(named(*w).lblNum->text(), QString("4/5"));
        QTest::mouseRelease(named(*w).Slider1, Qt::RightButton);
        QCOMPARE(w->context()->CurrentIndex(), 0);
        QTest::mouseRelease(named(*w).Slider1, Qt::LeftButton);
        QCOMPARE(w->context()->CurrentIndex(), 3);
        QCOMPARE(w->context()->CurrentFile(), w->context()->FileList().at(3));
    }

    void recentFoldersMoveAndDropOut() {
        QTemporaryDir dir;
        QStringList folders;
        for (int i = 1; i <= 10; ++i) {
            folders << folderOf(dir, 1, QStringLiteral("m%1/").arg(i));
            if (i <= 9) settings::write("Recent File List", QString::number(i), folders.last());
        }
        list(folders.at(2)); // entry 3 goes to the top
        QStringList expected = folders.mid(0, 9);
        expected.move(2, 0);
        QCOMPARE(storedRecent(), expected);

        list(folders.at(9)); // a tenth folder: the oldest entry drops out
        expected.prepend(folders.at(9));
        expected.removeLast();
        QCOMPARE(storedRecent(), expected);
        QVERIFY(!storedRecent().contains(folders.at(8)));

        QCOMPARE(menuItems(*w, "mnuFile", "MRUfolder").size(), 9);
        for (int k = 0; k < 9; ++k) {
            QVERIFY(menuItems(*w, "mnuFile", "MRUfolder").at(k)->isVisible());
            QCOMPARE(menuItems(*w, "mnuFile", "MRUfolder").at(k)->text(),
                     QStringLiteral("&%1 ").arg(k + 1) + expected.at(k));
        }
        QVERIFY(named(*w).mnulinea->isVisible());

        menuItems(*w, "mnuFile", "MRUfolder").at(4)->trigger(); // opens entry 5 from the store
        QCOMPARE(w->context()->CurrentFolder(), expected.at(4));
        QCOMPARE(settings::read("Recent File List", "1"), expected.at(4));
    }

    // A very long path keeps the File menu narrow; the item still opens the whole path.
    void longRecentFolderCaption() {
        QTemporaryDir dir;
        QString folder = dir.path();
        while (folder.size() < 1027)
            folder += u'/' + QString(qMin<qsizetype>(200, 1027 - folder.size() - 1), u'd');
        QCOMPARE(folder.size(), 1027);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(folderOf(dir, 1, "short/") + "/f00.wav", folder + "/x.wav"));
        settings::write("Recent File List", "1", folder);
        list(dir.path() + "/short"); // the menu is built again, the long path second
        QAction* item = menuItems(*w, "mnuFile", "MRUfolder").at(1);
        QVERIFY(item->text().size() < 80);
        QVERIFY(item->text().startsWith("&2 " + folder.left(20)));
        QVERIFY(item->text().endsWith(folder.right(20)));
        QVERIFY(named(*w).mnuFile->sizeHint().width() < 800);
        item->trigger();
        QCOMPARE(w->context()->CurrentFolder(), folder);
        QCOMPARE(w->context()->CurrentFile(), folder + "/x.wav");
    }

    void emptyStoreShowsNoRecentItems() {
        QVERIFY(!menuItems(*w, "mnuFile", "MRUfolder").at(0)->isVisible());
        QVERIFY(!named(*w).mnulinea->isVisible());
    }

    void upOneLevel() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"top.wav", "Music/Rock/r.wav", "Music/m.wav"});
        list(dir.path() + "/Music/Rock");
        w->mnuUpOneLevel_Click();
        QCOMPARE(w->context()->CurrentFolder(), dir.path() + "/Music");
        QCOMPARE(w->context()->CurrentFile(), dir.path() + "/Music/m.wav");

        // One level below the root lists the root; at the root nothing happens.
        press(*w, "subdir", false);
        w->context()->setCurrentFolder("/" + dir.path().section('/', 1, 1));
        w->mnuUpOneLevel_Click();
        QCOMPARE(w->context()->CurrentFolder(), QString("/"));
        QCOMPARE(named(*w).cmbFolder->currentText(), QString("/"));
        w->context()->setExtensionList(QStringList{"no-such-extension"});
        w->mnuUpOneLevel_Click();
        QCOMPARE(w->context()->CurrentFolder(), QString("/"));
    }

    void folderBoxDropDown() {
        // Nothing listed yet: the mount points, the root first. Closing the list with Esc
        // leaves the box as empty as before, since nothing is listed.
        QComboBox* box = named(*w).cmbFolder;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        QTRY_VERIFY(box->view()->isVisible());
        QVERIFY(box->count() >= 1);
        QCOMPARE(box->itemText(0), QString("/"));
        QTest::keyClick(box->view(), Qt::Key_Escape);
        QTRY_VERIFY(!box->view()->isVisible());
        QCOMPARE(box->currentText(), QString());

        QTemporaryDir dir;
        makeTree(dir.path(), {"a.wav", "zeta/x.wav", "CDS/", "Alpha/deeper/y.wav", "beta/n.txt"});
        list(dir.path());
        dropDownFolderBox(*w);
        QCOMPARE(itemTexts(named(*w).cmbFolder),
                 QStringList({dir.path(), dir.path() + "/Alpha", dir.path() + "/beta",
                              dir.path() + "/CDS", dir.path() + "/zeta"}));
        QCOMPARE(named(*w).cmbFolder->currentText(), dir.path());
        const auto iconKey = [this](int i) { return named(*w).cmbFolder->itemIcon(i).cacheKey(); };
        QCOMPARE(iconKey(4), zarvi::imageList2Icon("mediafolder").cacheKey());
        QCOMPARE(iconKey(1), zarvi::imageList2Icon("folder").cacheKey());
        dropDownFolderBox(*w); // a second drop-down adds nothing
        QCOMPARE(named(*w).cmbFolder->count(), 5);
    }

    // Keys as the platform delivers them: to the window, which hands them to the control with
    // the focus (the folder box, not its line edit).
    void typeIntoWindow(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(w->windowHandle(), c.toLatin1());
    }
    void replaceFolderBoxText(const QString& text) {
        QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        typeIntoWindow(text);
    }
    QString deviceMode() {
        QString mode;
        zarvi::mci::send("status dede mode", &mode, 128);
        return mode;
    }

    void typedAndPastedPathsOpenAfterThePause() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"sub/s.wav", "subway/w.wav", "other/o.wav", "file.wav"});
        QFile playable(dir.path() + "/a.wav");
        QVERIFY(playable.open(QIODevice::WriteOnly));
        playable.write(silentWave());
        playable.close();
        list(dir.path());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        named(*w).cmbFolder->setFocus();
        QTRY_VERIFY(named(*w).cmbFolder->hasFocus());
        dropDownFolderBox(*w); // the sub-folders are items now: typing a prefix stays a prefix

        // The folders named by the text on the way are not listed; the pause opens the last.
        replaceFolderBoxText(dir.path() + "/sub");
        QCOMPARE(named(*w).cmbFolder->currentText(), dir.path() + "/sub");
        QCOMPARE(w->context()->CurrentFolder(), dir.path());
        QTRY_COMPARE(w->context()->CurrentFolder(), dir.path() + "/sub");
        QCOMPARE(w->context()->CurrentFile(), dir.path() + "/sub/s.wav");
        QCOMPARE(named(*w).cmbFolder->currentText(), dir.path() + "/sub");

        // A folder typed before opens again once another one is listed.
        w->NewFileOrFolder(dir.path() + "/other");
        replaceFolderBoxText(dir.path() + "/sub");
        QTRY_COMPARE(w->context()->CurrentFolder(), dir.path() + "/sub");

        // A pasted path opens the same way.
        QApplication::clipboard()->setText(dir.path() + "/other");
        QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(named(*w).cmbFolder->currentText(), dir.path() + "/other");
        QTRY_COMPARE(w->context()->CurrentFolder(), dir.path() + "/other");

        // Neither a file's path nor the start of a folder's name is opened (nor completed to
        // a folder's name), however long the pause.
        for (const QString& typed : {dir.path() + "/file.wav", dir.path() + "/oth"}) {
            replaceFolderBoxText(typed);
            QTest::qWait(1000);
            QCOMPARE(named(*w).cmbFolder->currentText(), typed);
            QCOMPARE(w->context()->CurrentFolder(), dir.path() + "/other");
        }

        // Enter opens a typed folder at once, and plays when the text is the folder listed.
        replaceFolderBoxText(dir.path());
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        QCOMPARE(w->context()->CurrentFolder(), dir.path());
        QCOMPARE(w->context()->CurrentFile(), dir.path() + "/a.wav");
        QVERIFY(deviceMode() != "playing");
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        QCOMPARE(w->context()->CurrentFolder(), dir.path());
        QCOMPARE(deviceMode(), QString("playing"));
    }

    void droppedPathOpensAtAKey() {
        QTemporaryDir dir;
        makeTree(dir.path(), {"sub/s.wav", "file.wav"});
        list(dir.path());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        named(*w).cmbFolder->setFocus();
        QTRY_VERIFY(named(*w).cmbFolder->hasFocus());
        // A drop fills the box; nothing is listed until a key or a click.
        dropOnFolderBox(*w, dir.path() + "/sub");
        QCOMPARE(named(*w).cmbFolder->currentText(), dir.path() + "/sub");
        QTest::qWait(1000);
        QCOMPARE(w->context()->CurrentFolder(), dir.path());
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        QCOMPARE(w->context()->CurrentFolder(), dir.path() + "/sub");
        QCOMPARE(w->context()->CurrentFile(), dir.path() + "/sub/s.wav");

        // A key that edits nothing opens a dropped path after the pause too.
        dropOnFolderBox(*w, dir.path());
        QTest::keyClick(w->windowHandle(), Qt::Key_End);
        QTRY_COMPARE(w->context()->CurrentFolder(), dir.path());
    }
};

QTEST_MAIN(TestCatalogueWindow)
#include "test_catalogue_window.moc"
