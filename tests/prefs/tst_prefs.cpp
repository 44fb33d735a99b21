// The preferences dialog, driven as a user drives it: opened from the View menu over the main
// window, edited, confirmed or cancelled, and what the settings, the main window and the
// folder entry show afterwards.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/browsingcontext.h"
#include "platform/shell/folder_default.h"
#include "platform/shell/folder_entry.h"
#include "platform/shell/xdg_dirs.h"
#include "prefs/frmoptions.h"
#include "tests/app/apptesting.h"

using namespace zarvi;
using prefs::FrmOptions;
using zarvi::testing::action;
using zarvi::testing::FreshSettings;
using zarvi::testing::listFolder;
using zarvi::testing::Messages;
using zarvi::testing::named;
using zarvi::testing::press;

namespace {

// The main window, and the preferences dialog that its View menu opens.
struct Opened {
    Form1 form{QString()};
    QPointer<FrmOptions> dialog;
    FrmOptions* open() {
        action(form, "mnuOptions")->trigger();
        dialog = form.findChild<FrmOptions*>();
        if (!dialog || !dialog->isVisible() || !QTest::qWaitForWindowActive(dialog)) return nullptr;
        return dialog;
    }
    bool closed() const { return !dialog || !dialog->isVisible(); }
    // The delay box, with the focus in it.
    QLineEdit* focusedDelay() const {
        auto* delay = control<QLineEdit>("ImageDelay");
        delay->setFocus();
        return QTest::qWaitFor([delay] { return delay->hasFocus(); }) ? delay : nullptr;
    }
    template <typename T> T* control(const char* name) const {
        return dialog ? dialog->findChild<T*>(name) : nullptr;
    }
    QCheckBox* check(const char* name) const { return control<QCheckBox>(name); }
    void click(const char* button) const {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
};

bool toolbarFlat(const Form1& form) {
    QToolBar* toolbar = named(form).Toolbar1;
    for (QAction* a : toolbar->actions())
        if (auto* b = qobject_cast<QToolButton*>(toolbar->widgetForAction(a)))
            if (!b->autoRaise()) return false;
    return true;
}

void makeFiles(const QString& folder, const QStringList& names) {
    for (const QString& name : names) {
        QFile f(folder + '/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

QString gioDefaultForFolders() {
    QProcess gio;
    gio.start("gio", {"mime", shell::kFolderType});
    gio.waitForFinished(10000);
    const QString out = QString::fromUtf8(gio.readAllStandardOutput());
    return out.section('\n', 0, 0).section(": ", 1).trimmed() + "|" +
           (out.contains(shell::kFolderEntryId) ? "registered" : "unregistered");
}

// Every persistent control with the value a first opening shows and OK stores.
const QList<QPair<QString, QString>> kDesign = {{"Startup", "0"},
                                                {"ImageDelay", "3000"},
                                                {"FullPathFolder", "1"},
                                                {"FullPath", "1"},
                                                {"Labels", "0"},
                                                {"SmallSliders", "0"},
                                                {"BandBorders", "0"},
                                                {"FlatButtons", "1"},
                                                {"SnapToViewport", "1"},
                                                {"CheckShellExt", "0"},
                                                {"SmartLoop", "1"},
                                                {"WrapAround", "0"},
                                                {"PauseOnMinimize", "0"},
                                                {"WAV", "1"},
                                                {"AIFF", "1"},
                                                {"MPEG", "1"},
                                                {"MP3", "1"},
                                                {"AU", "1"},
                                                {"AVI", "1"},
                                                {"MOV", "1"},
                                                {"MIDI", "1"},
                                                {"Images", "0"},
                                                {"LosslessOgg", "1"},
                                                {"AACWMA", "1"},
                                                {"WebVideo", "1"},
                                                {"MorePictures", "0"},
                                                {"Other", "0"},
                                                {"OtherTypes", ""}};

QString shown(QWidget* control) {
    if (auto* c = qobject_cast<QCheckBox*>(control)) return c->isChecked() ? "1" : "0";
    if (auto* c = qobject_cast<QComboBox*>(control)) return QString::number(c->currentIndex());
    if (auto* t = qobject_cast<QLineEdit*>(control)) return t->text();
    return "?";
}

} // namespace

class TestPrefs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstOpeningShowsDesignValuesAndOkStoresThem();
    void wrongStoredValuesOpenOnDesignValues();
    void imageDelayInputs_data();
    void imageDelayInputs();
    void invalidDelayBlocksOkButNotCancel();
    void ctrlTabGoesToTheNextPage();
    void uncheckedTypeLeavesTheListUntilTheNextListing();
    void displaySettingsApplyAtOnce();
    void shellIntegration();
    void shellIntegrationWriteFailure();
};

void TestPrefs::initTestCase() {
    // A file manager of the test's own that sorts after Zarvi's entry, so that Zarvi's entry
    // would take the folders if nothing pinned the default.
    const QString apps = shell::xdgDataHome() + "/applications";
    QDir(apps).removeRecursively();
    QVERIFY(QDir().mkpath(apps));
    QFile fm(apps + "/zzfiles.desktop");
    QVERIFY(fm.open(QIODevice::WriteOnly));
    fm.write("[Desktop Entry]\nType=Application\nName=Files\nExec=true %f\n"
             "MimeType=inode/directory;\n");
    fm.close();
    QCOMPARE(QProcess::execute("update-desktop-database", {apps}), 0);
    QFile::remove(shell::userMimeAppsPath());
}

void TestPrefs::firstOpeningShowsDesignValuesAndOkStoresThem() {
    FreshSettings fresh;
    Messages messages;
    Opened o;
    o.form.show();
    o.form.mnuAlwaysOnTop_Click();
    // What a cancelled opening showed is gone at the next one.
    QVERIFY(o.open());
    o.check("WAV")->setChecked(false);
    o.control<QComboBox>("Startup")->setCurrentIndex(2);
    o.control<QLineEdit>("ImageDelay")->setText("100");
    o.click("cmdCancel");
    QTRY_VERIFY(o.closed());
    QVERIFY(o.open());
    QCOMPARE(o.dialog->windowTitle(), QString("Zarvi - Preferences"));
    QVERIFY(o.dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(o.dialog->isModal());
    auto* tabs = o.control<QTabWidget>("tbsOptions");
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QString("General"));
    QCOMPARE(tabs->tabText(1), QString("File types"));
    QCOMPARE(tabs->tabToolTip(1), QString("Select the file types you want Zarvi to search for."));
    auto* startup = o.control<QComboBox>("Startup");
    QCOMPARE(startup->count(), 4);
    QCOMPARE(startup->itemText(2), QString("Open files"));
    QCOMPARE(startup->itemText(3), QString("Resume where I left off"));
    QCOMPARE(o.check("FullPath")->text(), QString("Show full File &path "));
    for (const auto& [name, value] : kDesign) {
        QWidget* control = o.control<QWidget>(qPrintable(name));
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(shown(control), value);
    }
    o.click("cmdOK");
    QTRY_VERIFY(o.closed());
    QStringList names;
    for (const auto& [name, value] : kDesign) {
        names << name;
        QCOMPARE(settings::read("Options", name, "absent"), value);
    }
    QStringList stored = fresh.keys("Options");
    stored.removeIf([&](const QString& k) { return !names.contains(k); });
    QCOMPARE(stored.size(), 28);
    QVERIFY(messages.texts.isEmpty());
}

void TestPrefs::wrongStoredValuesOpenOnDesignValues() {
    FreshSettings fresh;
    Messages messages;
    for (const char* key :
         {"Startup", "ImageDelay", "WAV", "FlatButtons", "SmallSliders", "Images"})
        settings::write("Options", key, "x");
    settings::write("Options", "FullPath", "1.5");
    Opened o;
    QVERIFY(o.open());
    for (const auto& [name, value] : kDesign)
        QCOMPARE(shown(o.control<QWidget>(qPrintable(name))), value);
    // A position beyond the list, a delay the timer would not take: the design values too.
    o.dialog->close();
    settings::write("Options", "Startup", "7");
    settings::write("Options", "ImageDelay", "40000");
    QVERIFY(o.open());
    QCOMPARE(o.control<QComboBox>("Startup")->currentIndex(), 0);
    QCOMPARE(o.control<QLineEdit>("ImageDelay")->text(), QString("3000"));
    o.dialog->close();
    settings::write("Options", "Startup", "2");
    settings::write("Options", "ImageDelay", " 250 ");
    QVERIFY(o.open());
    QCOMPARE(o.control<QComboBox>("Startup")->currentIndex(), 2);
    QCOMPARE(o.control<QLineEdit>("ImageDelay")->text(), QString(" 250 "));
}

void TestPrefs::imageDelayInputs_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after"); // empty: refused
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("negative") << "-5"
                              << "";
    QTest::newRow("below one") << "0.5"
                               << "";
    QTest::newRow("letters") << "abc"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("beyond 16 bits") << "32768"
                                    << "";
    QTest::newRow("fraction") << "1500.7"
                              << "1500";
    QTest::newRow("leading blanks") << "  500"
                                    << "500";
    QTest::newRow("largest") << "32767"
                             << "32767";
}

void TestPrefs::imageDelayInputs() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    FreshSettings fresh;
    Messages messages;
    Opened o;
    QVERIFY(o.open());
    QLineEdit* delay = o.focusedDelay();
    QVERIFY(delay);
    delay->setText(typed);
    o.control<QComboBox>("Startup")->setFocus(); // the focus leaves the box
    if (after.isEmpty()) {
        QTRY_COMPARE(messages.texts, QStringList{"Invalid field."});
        QCOMPARE(messages.icons.first(), QMessageBox::Warning);
        QTRY_VERIFY(delay->hasFocus());
        QCOMPARE(delay->selectedText(), typed);
    } else {
        QTRY_COMPARE(delay->text(), after);
        QVERIFY(messages.texts.isEmpty());
        o.click("cmdOK");
        QCOMPARE(settings::read("Options", "ImageDelay"), after);
    }
}

void TestPrefs::invalidDelayBlocksOkButNotCancel() {
    FreshSettings fresh;
    Messages messages;
    Opened o;
    QVERIFY(o.open());
    QLineEdit* delay = o.focusedDelay();
    QVERIFY(delay);
    delay->setText("abc");
    // Enter in the box presses OK without the box losing the focus.
    QTest::keyClick(delay, Qt::Key_Return);
    QCOMPARE(messages.texts, QStringList{"Invalid field."});
    QVERIFY(o.dialog && o.dialog->isVisible());
    QCOMPARE(settings::read("Options", "ImageDelay", "absent"), QString("absent"));
    // Cancel stays within reach of an invalid delay.
    o.control<QPushButton>("cmdCancel")->setFocus();
    o.click("cmdCancel");
    QTRY_VERIFY(o.closed());
    QTest::qWait(20);
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(fresh.keys("Options").isEmpty());
}

void TestPrefs::ctrlTabGoesToTheNextPage() {
    FreshSettings fresh;
    Messages messages;
    Opened o;
    QVERIFY(o.open());
    auto* tabs = o.control<QTabWidget>("tbsOptions");
    o.check("FullPath")->setFocus();
    QTRY_VERIFY(o.check("FullPath")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(tabs->widget(1)->isEnabled());
    QVERIFY(!tabs->widget(0)->isEnabled());
    auto* other = o.control<QLineEdit>("OtherTypes");
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabs->currentIndex(), 1);
    QTest::keyClick(other, Qt::Key_Tab, Qt::ControlModifier); // wraps to the first
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(tabs->widget(0)->isEnabled());
    QVERIFY(messages.texts.isEmpty());
}

void TestPrefs::uncheckedTypeLeavesTheListUntilTheNextListing() {
    FreshSettings fresh;
    Messages messages;
    QTemporaryDir dir;
    makeFiles(dir.path(), {"a.wav", "b.mp3"});
    Opened o;
    press(o.form, "autoplay", false);
    o.form.GetExtensions();
    listFolder(o.form, dir.path());
    const QStringList listed{dir.path() + "/a.wav", dir.path() + "/b.mp3"};
    QCOMPARE(o.form.context()->FileList().toStringList(), listed);
    QVERIFY(o.open());
    o.check("WAV")->setChecked(false);
    o.click("cmdOK");
    QCOMPARE(settings::read("Options", "Wav"), QString("0"));
    QVERIFY(!o.form.context()->ExtensionList().contains("wav"));
    QCOMPARE(o.form.context()->FileList().toStringList(), listed);
    listFolder(o.form, dir.path());
    QCOMPARE(o.form.context()->FileList().toStringList(), QStringList{dir.path() + "/b.mp3"});
}

void TestPrefs::displaySettingsApplyAtOnce() {
    FreshSettings fresh;
    Messages messages;
    Opened o;
    o.form.show();
    QVERIFY(toolbarFlat(o.form));
    QVERIFY(o.open());
    QSignalSpy flatChanges(o.dialog.data(), &FrmOptions::flatButtonsChanged);
    o.check("FlatButtons")->setChecked(false);
    o.check("BandBorders")->setChecked(true);
    o.check("Labels")->setChecked(true);
    o.click("cmdApply");
    QCOMPARE(flatChanges.size(), 1);
    QVERIFY(!toolbarFlat(o.form));
    QVERIFY(named(o.form).CoolBar1->bandBorders());
    QCOMPARE(named(o.form).Toolbar1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(settings::read("Options", "FlatButtons"), QString("0"));
    // Unchanged since the Apply that stored it: the toolbar is left alone.
    o.form.FlatButtons(true);
    o.click("cmdApply");
    QCOMPARE(flatChanges.size(), 1);
    QVERIFY(toolbarFlat(o.form));
    // Cancel after an Apply keeps what Apply stored, and stores nothing of its own.
    o.check("Labels")->setChecked(false);
    o.click("cmdCancel");
    QTRY_VERIFY(o.closed());
    QCOMPARE(settings::read("Options", "Labels"), QString("1"));
    QCOMPARE(settings::read("Options", "BandBorders"), QString("1"));
    QCOMPARE(named(o.form).Toolbar1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Neither the close box nor Esc stores anything.
    for (bool closeBox : {true, false}) {
        QVERIFY(o.open());
        o.check("Labels")->setChecked(false);
        if (closeBox)
            o.dialog->close();
        else
            QTest::keyClick(o.check("Labels"), Qt::Key_Escape);
        QTRY_VERIFY(o.closed());
        QCOMPARE(settings::read("Options", "Labels"), QString("1"));
    }
    QVERIFY(messages.texts.isEmpty());
}

void TestPrefs::shellIntegration() {
    FreshSettings fresh;
    Messages messages;
    const QString before = gioDefaultForFolders();
    QCOMPARE(before, QString("zzfiles.desktop|unregistered"));
    Opened o;
    QVERIFY(o.open());
    QVERIFY(!o.check("CheckShellExt")->isChecked());
    o.check("CheckShellExt")->setChecked(true);
    o.click("cmdOK");
    QVERIFY(shell::folderEntryInstalled());
    QCOMPARE(gioDefaultForFolders(), QString("zzfiles.desktop|registered"));
    QCOMPARE(settings::read("Options", "CheckShellExt"), QString("1"));
    // The box shows the entry, whatever is stored.
    settings::write("Options", "CheckShellExt", "0");
    QVERIFY(o.open());
    QVERIFY(o.check("CheckShellExt")->isChecked());
    o.check("CheckShellExt")->setChecked(false);
    o.click("cmdOK");
    QVERIFY(!shell::folderEntryInstalled());
    QCOMPARE(gioDefaultForFolders(), before);
    QCOMPARE(shell::userFolderDefault(), QString());
    QVERIFY(o.open());
    QVERIFY(!o.check("CheckShellExt")->isChecked());
    QVERIFY(messages.texts.isEmpty());
}

void TestPrefs::shellIntegrationWriteFailure() {
    FreshSettings fresh;
    Messages messages;
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("file/data")));
    Opened o;
    QVERIFY(o.open());
    o.check("CheckShellExt")->setChecked(true);
    o.check("Labels")->setChecked(true);
    o.click("cmdOK");
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(messages.texts,
             QStringList{"An error as occured while trying to write on the registry."});
    QCOMPARE(messages.icons.first(), QMessageBox::Warning);
    // The other steps still ran.
    QCOMPARE(settings::read("Options", "Labels"), QString("1"));
    QCOMPARE(named(o.form).Toolbar1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(shell::userFolderDefault(), QString());
    QVERIFY(o.open());
    QVERIFY(!o.check("CheckShellExt")->isChecked());
}

QTEST_MAIN(TestPrefs)
#include "tst_prefs.moc"
