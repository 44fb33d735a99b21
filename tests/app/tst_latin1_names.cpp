// Names that are not UTF-8 ("caf\xe9.wav" in "d\xefr"): the clipboard gets the real path (a
// URI with the exact bytes percent-encoded, and the readable text), and every caption shows
// the readable form, never U+FFFD or "?".
#include <QClipboard>
#include <QMimeData>
#include <QtTest>

#include "fileops/prompts.h"
#include "platform/shell/local_name.h"
#include "tests/app/apptesting.h"
#include <sys/stat.h>
#include <unistd.h>

using namespace zarvi;
using namespace zarvi::testing;

class TestLatin1Names : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clipboardAndCaptions();
};

void TestLatin1Names::clipboardAndCaptions() {
    QTemporaryDir dir;
    const QByteArray folderBytes = QFile::encodeName(dir.path()) + "/d\xefr";
    QVERIFY(::mkdir(folderBytes.constData(), 0755) == 0);
    QVERIFY(writeSilentWave(folderBytes + "/caf\xe9.wav"));
    const QString folder = shell::decodeLocalName(folderBytes);
    const QString file = folder + "/" + shell::decodeLocalName("caf\xe9.wav");
    const QString readableFolder = dir.path() + QStringLiteral("/d\u00efr");
    const QString readableFile = readableFolder + QStringLiteral("/caf\u00e9.wav");

    FreshSettings fresh;
    Messages messages;
    settings::write("Options", "AutoPlay", "0");
    QMap<QString, QString> shown;
    fileops::Prompts prompts;
    prompts.information = [&shown](QWidget*, const QString& title, const QString& text) {
        shown["details title"] = title;
        shown["details text"] = text;
    };
    prompts.inputText = [&shown](QWidget*, const QString& title, const QString& prompt,
                                 const QString& text) -> std::optional<QString> {
        shown["rename prompt"] = title + "|" + prompt + "|" + text;
        return std::nullopt;
    };
    fileops::setPrompts(prompts);
    Form1 w{QString()};
    w.show();
    w.Inizializzazione();
    w.NewFileOrFolder(file);
    QCOMPARE(w.context()->CurrentFile(), file);
    const auto n = named(w);

    action(w, "mnuCopy")->trigger();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    QVERIFY(clip);
    const QByteArray uri =
        "file://" + QFile::encodeName(dir.path()).toPercentEncoding("/") + "/d%EFr/caf%E9.wav\r\n";
    QCOMPARE(clip->data("text/uri-list"), uri);
    QCOMPARE(clip->text(), readableFile);

    shown["title"] = w.windowTitle();
    shown["folder box"] = n.cmbFolder->currentText();
    shown["file box"] = n.cmbWav->currentText();
    shown["recent folder"] = menuItems(w, "mnuFile", "MRUfolder").value(0)->text();
    action(w, "mnuDetails")->trigger();
    action(w, "mnuRename")->trigger();
    w.RollUp();
    shown["rolled-up title"] = w.windowTitle();
    w.RollUp();

    const QList<std::pair<const char*, QString>> expected{
        {"title", "Zarvi - " + readableFolder},
        {"folder box", readableFolder},
        {"file box", QStringLiteral("caf\u00e9.wav")},
        {"recent folder", "&1 " + readableFolder},
        {"details title", QStringLiteral("caf\u00e9.wav - Details")},
        {"rename prompt", QStringLiteral("Rename|Rename 'caf\u00e9.wav' to:|caf\u00e9.wav")},
        {"rolled-up title", "Zarvi - " + readableFile},
    };
    for (const auto& [where, text] : expected) {
        QVERIFY2(shown.contains(where), where);
        QCOMPARE(shown[where], text);
    }
    QVERIFY(shown["details text"].contains(readableFolder));
    QVERIFY(shown["details text"].contains(QStringLiteral("caf\u00e9.wav")));
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QVERIFY2(!it.value().contains(QChar::ReplacementCharacter) && !it.value().contains('?'),
                 qPrintable(it.key() + ": " + it.value()));

    fileops::setPrompts({});
    QCOMPARE(messages.texts, QStringList{});
    // The temporary folder removes only names it can spell; these go by their bytes.
    QCOMPARE(::unlink((folderBytes + "/caf\xe9.wav").constData()), 0);
    QCOMPARE(::rmdir(folderBytes.constData()), 0);
}

QTEST_MAIN(TestLatin1Names)
#include "tst_latin1_names.moc"
