// The tags of the current file in the main window: the "Tags" block at the end of the details
// box, after the device's items, and the file box's tool tip, for each tagged format; a file
// without tags keeps the details text as it was.
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include "app/form1.h"
#include "fileops/prompts.h"
#include "platform/settings/settings.h"
#include "tests/app/apptesting.h"
#include "tests/support/tagged_media.h"

using namespace zarvi;
using zarvi::testing::FreshSettings;
using zarvi::testing::Messages;
using zarvi::testing::named;
using zarvi::testing::Tagging;

class TstDetailsTags : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString detailsText_;

    QString path(const QString& sub) const { return dir_.filePath(sub); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(!zarvi::testing::writeCoverPng(path("pic.png")).isEmpty());
        QDir().mkpath(path("tagged"));
        for (const char* name : {"a.mp3", "b.flac", "c.opus", "d.m4a"})
            QVERIFY(
                zarvi::testing::writeTagged(path("tagged/") + name, Tagging{}, path("pic.png")));
        QDir().mkpath(path("plain"));
        QVERIFY(zarvi::testing::writeTagged(path("plain/song.mp3"), Tagging{}));
        QVERIFY(QFile::copy(path("pic.png"), path("plain/folder.png")));
        fileops::Prompts p;
        p.information = [this](QWidget*, const QString&, const QString& text) {
            detailsText_ = text;
        };
        fileops::setPrompts(p);
    }
    void cleanupTestCase() { fileops::setPrompts({}); }

    void detailsAndToolTipHoldEveryField() {
        FreshSettings fresh;
        Messages messages;
        settings::write("Options", "AutoPlay", "0");
        settings::write("Options", "Other", "1");
        settings::write("Options", "OtherTypes", "flac opus m4a");
        Form1 w{QString()};
        zarvi::testing::startWindow(w);
        w.NewFileOrFolder(path("tagged"));
        const QStringList block{"Tags:",
                                "Title:\t\tBlue in Green",
                                "Artist:\t\tMiles Davis",
                                "Album:\t\tKind of Blue",
                                "Track:\t\t3",
                                "Year:\t\t1959",
                                "Genre:\t\tJazz"};
        for (int i = 0; i < 4; ++i) {
            if (i > 0) w.NextFile();
            const QString file = w.context()->CurrentFile();
            // At once, before the tags' signal came: the box waits for them.
            detailsText_.clear();
            w.commands().trigger("details");
            const QStringList lines = detailsText_.split("\r\n");
            const qsizetype at = lines.indexOf("Tags:");
            QVERIFY2(at > 0, qPrintable(file + ":\n" + detailsText_));
            QCOMPARE(lines.value(at - 1), QString()); // an empty line before the block
            // The device's items come before it, as they were.
            QVERIFY(lines.indexOf("Mci device:\tMPEGVideo") > 0 &&
                    lines.indexOf("Mci device:\tMPEGVideo") < at);
            QCOMPARE(lines.mid(at, block.size()), block);
            QVERIFY2(lines.value(at + block.size()).startsWith("Cover art:\tembedded, "),
                     qPrintable(detailsText_));
            QCOMPARE(lines.size(), at + block.size() + 1); // the block ends the text

            QTRY_VERIFY(named(w).cmbWav->toolTip().contains("Title: Blue in Green"));
            const QString tip = named(w).cmbWav->toolTip();
            for (const char* line :
                 {"\nTitle: Blue in Green", "\nArtist: Miles Davis", "\nAlbum: Kind of Blue",
                  "\nTrack: 3", "\nYear: 1959", "\nGenre: Jazz"})
                QVERIFY2(tip.contains(line), qPrintable(tip));
            QVERIFY2(tip.contains(" - Last saved "), qPrintable(tip)); // the facts stay first
        }

        // Tags without a picture, the folder's cover instead.
        w.NewFileOrFolder(path("plain/song.mp3"));
        w.commands().trigger("details");
        QVERIFY2(detailsText_.endsWith("\r\nGenre:\t\tJazz\r\nCover art:\tfolder.png"),
                 qPrintable(detailsText_));
        QVERIFY(messages.texts.isEmpty());
    }

    void aFileWithoutTagsKeepsItsDetails() {
        FreshSettings fresh;
        Messages messages;
        settings::write("Options", "AutoPlay", "0");
        QTemporaryDir plain;
        QVERIFY(zarvi::testing::writeSilentWave(QFile::encodeName(plain.filePath("a.wav"))));
        Form1 w{QString()};
        zarvi::testing::startWindow(w);
        w.NewFileOrFolder(plain.path());
        w.commands().trigger("details");
        QVERIFY(!detailsText_.isEmpty());
        QVERIFY2(!detailsText_.contains("Tags:"), qPrintable(detailsText_));
        QVERIFY(detailsText_.contains("Mci device:\twaveaudio"));
        QVERIFY(!named(w).cmbWav->toolTip().contains('\n'));
    }
};

QTEST_MAIN(TstDetailsTags)
#include "tst_details_tags.moc"
