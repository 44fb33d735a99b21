#include "fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace fixtures {
namespace {

bool launch(const QString& description, QString* failure) {
    const QStringList args = QStringList{"-q"} + QProcess::splitCommand(description);
    if (run("gst-launch-1.0", args) == 0) return true;
    *failure = "gst-launch-1.0 " + description;
    return false;
}

bool sox(const QStringList& args, QString* failure) {
    if (run("sox", args) == 0) return true;
    *failure = "sox " + args.join(' ');
    return false;
}

bool copy(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int run(const QString& program, const QStringList& args, QByteArray* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) return -1;
    if (output) *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray midiFile(int notes, int microsPerBeat, bool riff) {
    QByteArray track;
    track += QByteArray("\x00\xFF\x51\x03", 4);
    track += char(microsPerBeat >> 16), track += char(microsPerBeat >> 8),
        track += char(microsPerBeat);
    track += QByteArray("\x00\xC0\x00", 3); // piano
    for (int i = 0; i < notes; ++i) {
        track += QByteArray("\x00\x90", 2) + char(60 + 2 * i) + char(0x64);
        track += QByteArray("\x83\x60\x80", 3) + char(60 + 2 * i) + char(0); // 480 ticks later
    }
    track += QByteArray("\x00\xFF\x2F\x00", 4);
    QByteArray smf("MThd\0\0\0\6\0\0\0\1\x01\xE0", 14);
    const int n = int(track.size());
    smf += "MTrk";
    smf += char(n >> 24), smf += char(n >> 16), smf += char(n >> 8), smf += char(n);
    smf += track;
    if (!riff) return smf;
    auto le32 = [](int v) {
        return QByteArray(1, char(v)) + char(v >> 8) + char(v >> 16) + char(v >> 24);
    };
    return "RIFF" + le32(int(smf.size()) + 12) + "RMIDdata" + le32(int(smf.size())) + smf;
}

bool soundStats(const QString& path, double* seconds, double* rms) {
    QByteArray out;
    if (run("sox", {path, "-n", "stat"}, &out) != 0) return false;
    const QString text = QString::fromUtf8(out);
    const auto number = [&](const char* label) {
        const auto m = QRegularExpression(QString(label) + R"(:\s*([-0-9.e]+))").match(text);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    *seconds = number(R"(Length \(seconds\))");
    *rms = number(R"(RMS\s+amplitude)");
    return *seconds >= 0;
}

bool makeAll(const QString& folder, QString* failure) {
    QDir().mkpath(folder);
    const auto f = [&](const char* name) { return QDir(folder).filePath(name); };
    const QString tone = "audiotestsrc num-buffers=10 samplesperbuffer=4410 volume=0.5 ! "
                         "audio/x-raw,format=S16LE,rate=44100,channels=2 ! ";
    const QString mpegVideo = "videotestsrc num-buffers=50 ! "
                              "video/x-raw,format=I420,width=176,height=144,framerate=25/1 ! "
                              "mpeg2enc ! mpegvideoparse ! ";
    const bool ok =
        launch(tone + "wavenc ! filesink location=" + f("tone.wav"), failure) &&
        launch("audiotestsrc num-buffers=5 samplesperbuffer=441 ! "
               "audio/x-raw,format=S16LE,rate=44100,channels=2 ! wavenc ! filesink location=" +
                   f("short.wav"),
               failure) &&
        launch("audiotestsrc num-buffers=5 samplesperbuffer=2205 ! "
               "audio/x-raw,format=U8,rate=22050,channels=1 ! wavenc ! filesink location=" +
                   f("mono8.wav"),
               failure) &&
        launch(tone +
                   "lamemp3enc target=bitrate cbr=true bitrate=128 ! id3v2mux ! "
                   "filesink location=" +
                   f("tone.mp3"),
               failure) &&
        launch(tone + "avenc_mp2 bitrate=192000 ! filesink location=" + f("tone.mp2"), failure) &&
        launch(mpegVideo + "mpegpsmux name=m ! filesink location=" + f("clip.mpg") +
                   " audiotestsrc num-buffers=40 ! avenc_mp2 ! mpegaudioparse ! m.",
               failure) &&
        launch(mpegVideo + "filesink location=" + f("clip.m1v"), failure) &&
        launch("videotestsrc num-buffers=15 ! video/x-raw,width=160,height=120,framerate=15/1 ! "
               "jpegenc ! avimux name=m ! filesink location=" +
                   f("clip.avi") +
                   " audiotestsrc num-buffers=10 samplesperbuffer=1600 ! "
                   "audio/x-raw,format=S16LE,rate=16000,channels=1 ! m.",
               failure) &&
        launch("videotestsrc num-buffers=30 ! video/x-raw,width=160,height=96,framerate=30/1 ! "
               "jpegenc ! qtmux ! filesink location=" +
                   f("clip.mov"),
               failure) &&
        sox({"-n", "-r", "22050", "-c", "2", "-b", "16", f("tone.aiff"), "synth", "0.5", "sine",
             "440", "vol", "0.5"},
            failure) &&
        sox({"-n", "-r", "22050", "-c", "2", "-b", "16", "-t", "aifc", f("tone.aifc"), "synth",
             "0.5", "sine", "440", "vol", "0.5"},
            failure) &&
        sox({"-n", "-r", "8000", "-c", "1", "-b", "16", "-e", "signed-integer", f("tone.au"),
             "synth", "0.5", "sine", "440", "vol", "0.5"},
            failure) &&
        sox({"-n", "-r", "8000", "-c", "1", "-e", "mu-law", "-t", "au", f("tone.snd"), "synth",
             "0.5", "sine", "440", "vol", "0.5"},
            failure);
    if (!ok) return false;
    const bool copies = copy(f("tone.aiff"), f("tone.aif")) && copy(f("tone.mp2"), f("tone.mpa")) &&
                        copy(f("clip.mpg"), f("clip.mpe")) && copy(f("clip.mpg"), f("clip.mpeg")) &&
                        copy(f("clip.mov"), f("clip.qt")) &&
                        write(f("song.mid"), midiFile(2, 400000)) &&
                        write(f("song.midi"), midiFile(2, 400000)) &&
                        write(f("song.rmi"), midiFile(2, 400000, true)) &&
                        write(f("list.m3u"), "#EXTM3U\ntone.wav\n\n# comment\n" +
                                                 QDir(folder).filePath("tone.mp3").toUtf8() + "\n");
    if (!copies) *failure = "copying fixtures";
    return copies;
}

} // namespace fixtures
