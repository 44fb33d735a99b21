// Today's file types through the real window and engine: a folder with one file of each new
// ending, made here by sox, ffmpeg and ImageMagick, is listed and every file plays or shows;
// the File types page carries the new groups, a group switched off at Apply leaves the next
// listing, and a settings file written before the groups existed gets their defaults.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "catalogue/imagelist2.h"
#include "catalogue/mediatypes.h"
#include "fileops/prompts.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "prefs/frmoptions.h"
#include "tests/app/apptesting.h"
#include "tests/mci/fixtures.h"

using namespace zarvi;
using namespace zarvi::testing;
using zarvi::prefs::FrmOptions;

namespace {

// A program run to its end with its arguments; the error text when it fails.
QString run(const QString& program, const QStringList& arguments) {
    QByteArray output;
    if (fixtures::run(program, arguments, &output) == 0) return {};
    return program + " " + arguments.join(' ') + ": " + QString::fromLocal8Bit(output);
}

// The sound and video endings, the format the device names for each and whether it has
// video. (Monkey's Audio, .ape, has no encoder among these tools; it is listed and opened like
// the rest, through its extension.)
struct Media {
    const char* ending;
    const char* format;
    QStringList ffmpeg; // output options; empty: made by sox
};

const QList<Media> kMedia = {
    {"flac", "FLAC", {}},
    {"ogg", "VORBIS", {}},
    {"oga", "VORBIS", {"-c:a", "libvorbis"}},
    {"opus", "OPUS", {"-c:a", "libopus"}},
    {"spx", "SPEEX", {"-c:a", "speex", "-ar", "16000", "-ac", "1"}},
    {"wv", "WAVPACK", {}},
    {"mka", "VORBIS", {"-c:a", "libvorbis"}},
    {"m4a", "AAC", {"-c:a", "aac"}},
    {"m4b", "AAC", {"-c:a", "aac", "-f", "ipod"}},
    {"aac", "AAC", {"-c:a", "aac"}},
    {"wma", "WMA", {"-c:a", "wmav2"}},
    {"mkv", "AAC", {"-c:v", "libx264", "-c:a", "aac"}},
    {"mp4", "AAC", {"-c:v", "libx264", "-c:a", "aac"}},
    {"m4v", "AAC", {"-c:v", "libx264", "-c:a", "aac", "-f", "mp4"}},
    {"webm", "VORBIS", {"-c:v", "libvpx", "-c:a", "libvorbis"}},
    {"ogv", "VORBIS", {"-c:v", "libtheora", "-c:a", "libvorbis"}},
    {"wmv", "WMA", {"-c:v", "wmv2", "-c:a", "wmav2"}},
    {"flv", "MP3", {"-c:v", "flv", "-c:a", "libmp3lame", "-ar", "44100"}},
    {"3gp", "AAC", {"-s", "176x144", "-c:v", "h263", "-c:a", "aac", "-ar", "8000", "-ac", "1"}},
    {"ts", "MP2", {"-c:v", "mpeg2video", "-c:a", "mp2"}},
};
const QStringList kPictures{"png", "webp", "tif", "tiff", "tga", "xpm", "svg"};
const QStringList kVideo{"mkv", "mp4", "m4v", "webm", "ogv", "wmv", "flv", "3gp", "ts"};

QString makeMedia(const QString& folder, const Media& m) {
    const QString target = folder + "/a." + m.ending;
    if (m.ffmpeg.isEmpty()) // flac, ogg, wv: sox, or ffmpeg's own encoder for WavPack
        return QString(m.ending) == "wv" ? run("ffmpeg", {"-loglevel", "error", "-y", "-i",
                                                          folder + "/../tone.wav", target})
                                         : run("sox", {folder + "/../tone.wav", target});
    QStringList args{"-loglevel", "error", "-y"};
    if (kVideo.contains(m.ending))
        args << "-f"
             << "lavfi"
             << "-i"
             << "testsrc=size=160x120:rate=15:duration=2";
    args << "-i" << folder + "/../tone.wav"
         << "-shortest" << m.ffmpeg << target;
    return run("ffmpeg", args);
}

// Stored as an earlier version left it: the first groups' keys and none of today's.
const QByteArray kOldSettings = "[Options]\nWAV=1\nAIFF=1\nMPEG=1\nMP3=1\nAU=1\nAVI=1\nMOV=1\n"
                                "MIDI=1\nImages=1\nOther=0\nOtherTypes=\nStartup=0\n";

const char* const kNewGroups[] = {"LosslessOgg", "AACWMA", "WebVideo", "MorePictures"};

} // namespace

class TstE2eFormats : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString folder_;
    QString detailsText;

    std::unique_ptr<Form1> start() {
        auto w = std::make_unique<Form1>(QString());
        w->show();
        w->Inizializzazione();
        return w;
    }

    FrmOptions* openPreferences(Form1& w) {
        action(w, "mnuOptions")->trigger();
        auto* dialog = w.findChild<FrmOptions*>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }

    QStringList listedEndings(Form1& w) {
        listFolder(w, folder_);
        QStringList endings;
        for (const QString& path : w.context()->FileList())
            endings << path.section('.', -1);
        return endings;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        qputenv("ZARVI_AUDIO_SINK", "fakesink sync=true");
        qputenv("ZARVI_VIDEO_SINK", "fakesink sync=true");
        folder_ = dir_.filePath("today");
        QVERIFY(QDir().mkpath(folder_));
        QCOMPARE(run("sox", {"-n", "-r", "44100", "-b", "16", "-c", "2", dir_.filePath("tone.wav"),
                             "synth", "2", "sine", "440"}),
                 QString());
        for (const Media& m : kMedia)
            QCOMPARE(makeMedia(folder_, m), QString());
        for (const QString& ending : kPictures.mid(0, 6))
            QCOMPARE(
                run("convert", {"-size", "64x48", "gradient:red-blue", folder_ + "/b." + ending}),
                QString());
        QFile svg(folder_ + "/b.svg");
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" "
                  "height=\"48\"><rect width=\"64\" height=\"48\" fill=\"#3060c0\"/></svg>\n");
        svg.close();
        fileops::Prompts p;
        p.information = [this](QWidget*, const QString&, const QString& text) {
            detailsText = text;
        };
        fileops::setPrompts(p);
    }

    void cleanupTestCase() { fileops::setPrompts({}); }

    void everyNewEndingPlaysOrShows() {
        FreshSettings fresh;
        Messages messages;
        settings::write("Options", "MorePictures", "1");
        settings::write("Options", "Auto", "0");
        settings::write("Options", "AutoPlay", "1");
        settings::write("Options", "SubDir", "0");
        auto w = start();
        const QStringList endings = listedEndings(*w);
        QCOMPARE(endings.size(), kMedia.size() + kPictures.size());
        for (const Media& m : kMedia)
            QVERIFY2(endings.contains(m.ending), m.ending);
        for (int i = 0; i < endings.size(); ++i) {
            const QString ending = endings[i];
            w->context()->setCurrentIndex(i);
            w->Suona();
            QVERIFY2(messages.texts.isEmpty(),
                     qPrintable(ending + ": " + messages.texts.join("; ")));
            // The file box shows the picture of the file's kind, not the plain file's.
            const QString key = catalogue::FileIconKey(w->context()->CurrentFile());
            QVERIFY2(key.startsWith("file") && key != "file", qPrintable(ending));
            QCOMPARE(named(*w).cmbWav->itemIcon(i).cacheKey(), imageList2Icon(key).cacheKey());
            if (kPictures.contains(ending)) {
                QVERIFY2(named(*w).frmImage->isVisible(), qPrintable(ending));
                QCOMPARE(named(*w).lblLength->text(), QStringLiteral("48x64"));
                QCOMPARE(named(*w).lblFormat->text(), ending == "svg"
                                                          ? QStringLiteral("Image")
                                                          : QStringLiteral("Raster Image"));
                continue;
            }
            const Media& m = *std::find_if(kMedia.begin(), kMedia.end(), [&](const Media& x) {
                return ending == QLatin1String(x.ending);
            });
            QVERIFY(!named(*w).frmImage->isVisible());
            // It plays: the position moves on (a busy machine may see it already at the end).
            QTRY_VERIFY2_WITH_TIMEOUT(playedMs() > 0, qPrintable(ending), 10000);
            QCOMPARE(named(*w).lblFormat->toolTip(),
                     QStringLiteral("Format: %1 - MCI device: MPEGVideo").arg(m.format));
            QVERIFY2(named(*w).lblFormat->text().contains("Hz "),
                     qPrintable(ending + ": " + named(*w).lblFormat->text()));
            // The lossless files tell their depth; every sound file its data rate.
            if (ending == "flac" || ending == "wv")
                QCOMPARE(named(*w).lblFormat->text(), QStringLiteral("44100Hz 16bit Stereo"));
            if (!kVideo.contains(ending))
                QVERIFY2(named(*w).lblBPS->text() != "n/a", qPrintable(ending));
            // Two seconds each (a transport stream tells its length only from about that).
            QVERIFY2(named(*w).SliderTime->isEnabled() && named(*w).SliderTime->maximum() >= 1900,
                     qPrintable(ending + ": " + named(*w).lblLength->text()));
            QCOMPARE(named(*w).lblLength->text(), QStringLiteral("0:02"));

            w->commands().trigger("details");
            QVERIFY2(detailsText.contains("\r\nMci device:\tMPEGVideo"), qPrintable(detailsText));
            QVERIFY2(detailsText.contains("\r\nFormat:\t\t" + QString(m.format).toLower()),
                     qPrintable(detailsText));
            QVERIFY2(detailsText.contains("\r\nSample rate:\t"), qPrintable(detailsText));
            QVERIFY2(detailsText.contains("\r\nChannels:\t"), qPrintable(detailsText));
            if (ending == "flac" || ending == "wv")
                QVERIFY2(detailsText.contains("\r\nBit depth:\t\t16"), qPrintable(detailsText));
            if (kVideo.contains(ending))
                QVERIFY2(detailsText.contains("\r\nVideo algorithm:\t"), qPrintable(detailsText));
            else
                QVERIFY2(detailsText.contains("\r\nBytes per second:\t"), qPrintable(detailsText));
        }
    }

    // The new groups stand after "Images", before "Other", as check boxes stored by their keys;
    // one switched off at Apply leaves the list only at the next listing.
    void fileTypesPageShowsTheNewGroups() {
        FreshSettings fresh;
        Messages messages;
        settings::write("Options", "AutoPlay", "0");
        auto w = start();
        QStringList before = listedEndings(*w);
        QVERIFY(before.contains("mkv") && before.contains("flac") && !before.contains("png"));
        FrmOptions* dialog = openPreferences(*w);
        QVERIFY(dialog);
        QStringList order;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (box->parentWidget()->property("Index").toInt() == 1) order << box->objectName();
        const QStringList expected{"WAV",    "AIFF",     "MPEG",         "MP3",    "AU",
                                   "AVI",    "MOV",      "MIDI",         "Images", "LosslessOgg",
                                   "AACWMA", "WebVideo", "MorePictures", "Other"};
        QCOMPARE(order, expected);
        auto* webVideo = dialog->findChild<QCheckBox*>("WebVideo");
        QCOMPARE(
            webVideo->text(),
            QStringLiteral("Web and phone video (.mkv .mp4 .m4v .webm .ogv .wmv .flv .3gp .ts)"));
        QCOMPARE(
            dialog->findChild<QCheckBox*>("LosslessOgg")->text(),
            QStringLiteral("Lossless and Ogg audio (.flac .ogg .oga .opus .spx .wv .ape .mka)"));
        QCOMPARE(dialog->findChild<QCheckBox*>("AACWMA")->text(),
                 QStringLiteral("AAC and Windows Media (.m4a .m4b .aac .wma)"));
        QCOMPARE(dialog->findChild<QCheckBox*>("MorePictures")->text(),
                 QStringLiteral("More pictures (.png .webp .tif .tiff .tga .xpm .svg)"));
        QVERIFY(!dialog->findChild<QCheckBox*>("MorePictures")->isChecked());
        webVideo->setChecked(false);
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdApply"), Qt::LeftButton);
        QCOMPARE(settings::read("Options", "WebVideo"), QStringLiteral("0"));
        for (const QString& ending : kVideo)
            QVERIFY(!w->context()->ExtensionList().contains(ending));
        QCOMPARE(w->context()->FileList().size(), before.size()); // until the next listing
        QStringList after = listedEndings(*w);
        for (const QString& ending : kVideo)
            before.removeAll(ending);
        QCOMPARE(after, before);
        dialog->close();
        QVERIFY(messages.texts.isEmpty());
    }

    void oldSettingsFileGetsTheNewDefaults() {
        FreshSettings fresh;
        QDir().mkpath(QFileInfo(fresh.file()).path());
        QFile file(fresh.file());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kOldSettings);
        file.close();
        Messages messages;
        auto w = start();
        const QStringList list = w->context()->ExtensionList();
        QCOMPARE(
            list.mid(0, 29),
            (QStringList{"wav", "aif", "aiff", "aifc", "mp2",  "mpa", "mpe", "mpeg", "mpg", "m1v",
                         "mp3", "m3u", "au",   "snd",  "avi",  "mov", "qt",  "mid",  "rmi", "midi",
                         "bmp", "dib", "gif",  "jpg",  "jpeg", "ico", "cur", "emf",  "wmf"}));
        QCOMPARE(list.mid(29, 2), (QStringList{"flac", "ogg"}));
        QVERIFY(list.contains("m4a") && list.contains("webm"));
        QVERIFY(!list.contains("png")); // "More pictures" is off by default
        FrmOptions* dialog = openPreferences(*w);
        QVERIFY(dialog);
        for (const char* key : kNewGroups)
            QCOMPARE(dialog->findChild<QCheckBox*>(key)->isChecked(),
                     QByteArray(key) != "MorePictures");
        dialog->close();
        QVERIFY(messages.texts.isEmpty());
    }
};

QTEST_MAIN(TstE2eFormats)
#include "tst_e2e_formats.moc"
