// The readers this layer applies to file bytes before GStreamer sees them: the strict MIDI
// reader and the wave header reader, on built and damaged buffers.

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <optional>

#include "platform/mci/aiff_header.h"
#include "platform/mci/midi_reader.h"
#include "platform/mci/mpeg_audio.h"
#include "platform/mci/wave_header.h"

using namespace zarvi::mci;

namespace {

std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string le32(std::uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string le16(unsigned v) {
    return {char(v), char(v >> 8)};
}

std::string chunk(const std::string& id, const std::string& body) {
    return id + be32(std::uint32_t(body.size())) + body;
}

std::string header(unsigned format, unsigned tracks, unsigned division = 480) {
    return chunk("MThd", std::string{0, char(format), char(tracks >> 8), char(tracks),
                                     char(division >> 8), char(division)});
}

const std::string kEnd("\x00\xFF\x2F\x00", 4);
// Two notes of 480 ticks each, the second by running status.
const std::string kNotes("\x00\x90\x3C\x64\x83\x60\x3C\x00\x00\x3E\x64\x83\x60\x3E\x00", 15);

std::string tempo(std::uint32_t micros, std::string delta = std::string(1, '\0')) {
    return delta + "\xFF\x51\x03" +
           std::string{char(micros >> 16), char(micros >> 8), char(micros)};
}

std::string midi(const std::string& track) {
    return header(0, 1) + chunk("MTrk", track);
}

std::string wave(unsigned tag, unsigned channels, unsigned rate, unsigned bits,
                 const std::string& data, const std::string& before = {}) {
    const unsigned align = channels * ((bits + 7) / 8);
    std::string fmt =
        le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
    std::string body =
        "WAVEfmt " + le32(16) + fmt + before + "data" + le32(std::uint32_t(data.size())) + data;
    if (data.size() & 1) body += '\0';
    return "RIFF" + le32(std::uint32_t(body.size())) + body;
}

} // namespace

Q_DECLARE_METATYPE(std::string)

class ReadersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void midiAccepted_data();
    void midiAccepted();
    void midiRefused_data();
    void midiRefused();
    void midiEveryCut();
    void waveHeader();
    void waveRefused_data();
    void waveRefused();
    void aiffHeader();
    void mpegXingAverage_data();
    void mpegXingAverage();
};

void ReadersTest::midiAccepted_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<int>("lengthMs");
    QTest::addColumn<int>("tempo");
    QTest::newRow("default tempo") << midi(kNotes + kEnd) << 1000 << 120;
    QTest::newRow("150 bpm") << midi(tempo(400000) + kNotes + kEnd) << 800 << 150;
    // 480 ticks at 120 bpm, then 480 at 60 bpm
    QTest::newRow("tempo change") << midi(kNotes.substr(0, 8) + tempo(1000000) +
                                          std::string("\x00\x90", 2) + kNotes.substr(9) + kEnd)
                                  << 1500 << 60;
    QTest::newRow("format 1: tempo track, longest track")
        << header(1, 2) + chunk("MTrk", tempo(250000) + kEnd) +
               chunk("MTrk", kNotes + std::string("\x83\x60\xFF\x2F\x00", 5))
        << 750 << 240;
    QTest::newRow("SMPTE 25 fps, 40 ticks a frame") // 1000 ticks a second
        << header(0, 1, 0xE728) + chunk("MTrk", std::string("\x87\x68\xFF\x2F\x00", 5)) << 1000
        << 120;
    QTest::newRow("sysex and text events")
        << midi(std::string("\x00\xF0\x03\x7E\x09\xF7\x00\xFF\x01\x02hi", 12) + kNotes + kEnd)
        << 1000 << 120;
    QTest::newRow("unknown chunk skipped")
        << header(0, 1) + chunk("XFIH", "abc") + chunk("MTrk", kNotes + kEnd) << 1000 << 120;
    const std::string smf = midi(kNotes + kEnd);
    QTest::newRow("RIFF MIDI") << "RIFF" + le32(std::uint32_t(smf.size() + 12)) + "RMIDdata" +
                                      le32(std::uint32_t(smf.size())) + smf
                               << 1000 << 120;
    // A chunk of odd length is followed by its pad byte before the next chunk starts.
    QTest::newRow("RIFF MIDI, odd chunk before the data")
        << "RIFF" + le32(std::uint32_t(smf.size() + 24)) + "RMIDDISP" + le32(3) + "abc" +
               std::string(1, '\0') + "data" + le32(std::uint32_t(smf.size())) + smf
        << 1000 << 120;
    // 0x0FFFFFFF ticks, the largest four-byte quantity, at 480 ticks a beat and 120 bpm.
    QTest::newRow("four-byte delta")
        << midi(std::string("\xFF\xFF\xFF\x7F\xFF\x2F\x00", 7)) << 279620265 << 120;
}

void ReadersTest::midiAccepted() {
    QFETCH(std::string, bytes);
    QVERIFY(looksLikeMidi(bytes));
    const std::optional<MidiSummary> m = readMidi(bytes);
    QVERIFY(m);
    QTEST(int(m->lengthMs), "lengthMs");
    QTEST(m->tempo, "tempo");
}

void ReadersTest::midiRefused_data() {
    QTest::addColumn<std::string>("bytes");
    const std::string track = kNotes + kEnd;
    QTest::newRow("track length 0xFFFFFFFF") << header(0, 1) + "MTrk" + be32(0xFFFFFFFF) + track;
    QTest::newRow("track length past the end")
        << header(0, 1) + "MTrk" + be32(std::uint32_t(track.size() + 1)) + track;
    QTest::newRow("header length past the end") << "MThd" + be32(0x7FFFFFFF) + track;
    QTest::newRow("header too short") << chunk("MThd", std::string(4, '\0')) + chunk("MTrk", track);
    QTest::newRow("fewer tracks than counted") << header(1, 2) + chunk("MTrk", track);
    QTest::newRow("more tracks than counted")
        << header(1, 1) + chunk("MTrk", track) + chunk("MTrk", track);
    QTest::newRow("format 0 with two tracks")
        << header(0, 2) + chunk("MTrk", track) + chunk("MTrk", track);
    QTest::newRow("format 3") << header(3, 1) + chunk("MTrk", track);
    QTest::newRow("division 0") << header(0, 1, 0) + chunk("MTrk", track);
    QTest::newRow("five-byte delta")
        << midi(std::string("\x81\x81\x81\x81\x01\x90\x3C\x64", 8) + kEnd);
    QTest::newRow("data byte 0x80 and above") << midi(std::string("\x00\x90\x3C\xE4", 4) + kEnd);
    QTest::newRow("running status without a status") << midi(std::string("\x00\x3C\x64", 3) + kEnd);
    QTest::newRow("running status after meta")
        << midi(std::string("\x00\x90\x3C\x64", 4) + std::string("\x00\xFF\x01\x00", 4) +
                std::string("\x00\x3C\x00", 3) + kEnd);
    QTest::newRow("meta length past the track") << midi(std::string("\x00\xFF\x01\x7F", 4) + kEnd);
    QTest::newRow("sysex length past the track") << midi(std::string("\x00\xF0\x7F", 3) + kEnd);
    QTest::newRow("no end of track") << midi(kNotes);
    QTest::newRow("two ends of track") << midi(kNotes + kEnd + kEnd);
    QTest::newRow("events after end of track") << midi(kEnd + kNotes);
    QTest::newRow("real-time byte") << midi(std::string("\x00\xF8", 2) + kEnd);
    QTest::newRow("tempo 0") << midi(tempo(0) + kEnd);
    QTest::newRow("tempo of 2 bytes") << midi(std::string("\x00\xFF\x51\x02\x07\xA1", 6) + kEnd);
    QTest::newRow("RIFF data past the end")
        << "RIFF" + le32(100) + "RMIDdata" + le32(1000) + midi(track);
    QTest::newRow("not MIDI") << std::string("MThe") + std::string(40, '\0');
}

void ReadersTest::midiRefused() {
    QFETCH(std::string, bytes);
    QVERIFY(!readMidi(bytes));
}

// A file cut anywhere loses its end-of-track (or a length): every cut is refused.
void ReadersTest::midiEveryCut() {
    const std::string whole =
        header(1, 2) + chunk("MTrk", tempo(400000) + kEnd) + chunk("MTrk", kNotes + kEnd);
    QVERIFY(readMidi(whole));
    for (std::size_t n = 0; n < whole.size(); ++n)
        QVERIFY2(!readMidi(whole.substr(0, n)), qPrintable(QString::number(n)));
}

void ReadersTest::waveHeader() {
    // 8-bit mono, 2229 samples and the pad byte: the facts come from the data chunk
    const std::string padded = wave(1, 1, 22050, 8, std::string(2229, '\x80'));
    std::optional<WaveHeader> h = readWaveHeader(padded, padded.size());
    QVERIFY(h);
    QVERIFY(h->padded && h->plainSamples());
    QCOMPARE(h->samples(), 2229u);
    QCOMPARE(h->dataBytes, 2229u);
    QCOMPARE(h->dataOffset, 44u);
    QCOMPARE(h->lengthMs(), 101); // 101.09 ms
    // 48 kHz stereo 16-bit, 67,579 samples, a LIST INFO chunk before the data
    const std::string info = "LIST" + le32(4 + 8 + 4) + "INFO" + "INAM" + le32(4) + "Song";
    const std::string big = wave(1, 2, 48000, 16, std::string(67579 * 4, '\0'), info);
    h = readWaveHeader(big.substr(0, 80), big.size());
    QVERIFY(h);
    QCOMPARE(h->samples(), 67579u);
    QCOMPARE(h->lengthMs(), 1408); // 1407.90 ms
    QCOMPARE(h->title, std::string("Song"));
    // a chunk of odd length and its pad byte before the data
    const std::string odd = "junk" + le32(3) + "abc" + std::string(1, '\0');
    const std::string afterOdd = wave(1, 1, 8000, 16, std::string(200, '\0'), odd);
    h = readWaveHeader(afterOdd, afterOdd.size());
    QVERIFY(h);
    QCOMPARE(h->dataOffset, 56u);
    QCOMPARE(h->samples(), 100u);
    // a data chunk claiming more than the file holds counts what is there
    std::string cut = wave(1, 1, 8000, 16, std::string(1000, '\0'));
    cut.resize(cut.size() - 400);
    h = readWaveHeader(cut, cut.size());
    QVERIFY(h);
    QCOMPARE(h->dataBytes, 600u);
    QCOMPARE(h->samples(), 300u);
    QCOMPARE(mulDiv(5, 1, 2), 3);
    QCOMPARE(mulDiv(std::int64_t(1) << 62, 1000, 1000), std::int64_t(1) << 62);
}

void ReadersTest::waveRefused_data() {
    QTest::addColumn<std::string>("bytes");
    const std::string good = wave(1, 1, 8000, 16, std::string(100, '\0'));
    QTest::newRow("no format chunk")
        << "RIFF" + le32(112) + "WAVEdata" + le32(100) + std::string(100, '\0');
    std::string zeroRate = good;
    zeroRate.replace(24, 4, le32(0));
    QTest::newRow("rate 0") << zeroRate;
    std::string huge = good;
    huge.replace(16, 4, le32(0xFFFFFFF0)); // the format chunk's length
    QTest::newRow("chunk past the file") << huge;
    QTest::newRow("header cut") << good.substr(0, 30);
    QTest::newRow("not RIFF") << "RIFX" + good.substr(4);
}

void ReadersTest::waveRefused() {
    QFETCH(std::string, bytes);
    QVERIFY(!readWaveHeader(bytes, bytes.size()));
}

namespace {

// An AIFF (or AIFF-C of `compression`) file: 16-bit stereo at 22,050 Hz, `frames` frames.
std::string aiff(std::uint32_t frames, const std::string& compression = {}) {
    // 22050 as an 80-bit extended number: exponent 14, mantissa 22050 << 49
    const std::uint64_t mantissa = std::uint64_t(22050) << 49;
    std::string comm = std::string{0, 2} + be32(frames) + std::string{0, 16} +
                       std::string{char(0x40), char(0x0D)} + be32(std::uint32_t(mantissa >> 32)) +
                       be32(std::uint32_t(mantissa));
    if (!compression.empty()) comm += compression + std::string(2, '\0');
    const std::string body = (compression.empty() ? "AIFF" : "AIFC") + chunk("COMM", comm) +
                             chunk("SSND", std::string(8 + frames * 4, '\0'));
    return "FORM" + be32(std::uint32_t(body.size())) + body;
}

} // namespace

void ReadersTest::aiffHeader() {
    for (const std::string& bytes : {aiff(11025), aiff(11025, "NONE"), aiff(11025, "sowt")}) {
        const std::optional<AiffHeader> h = readAiffHeader(bytes, bytes.size());
        QVERIFY(h);
        QCOMPARE(h->rate, 22050.0);
        QCOMPARE(h->channels, 2u);
        QCOMPARE(h->bits, 16u);
        QCOMPARE(h->lengthMs(), 500);
    }
    const std::string compressed = aiff(100, "ima4");
    QVERIFY(!readAiffHeader(compressed, compressed.size())); // left to GStreamer
    const std::string whole = aiff(100);
    for (std::size_t n : {std::size_t(11), std::size_t(30), std::size_t(50)})
        QVERIFY(!readAiffHeader(whole.substr(0, n), n));
}

namespace {

// An MPEG audio stream of two frames with the 4-byte `header`, the first one holding a Xing
// header after the side information (`side` bytes) that counts `frames` frames and `bytes`
// bytes.
std::string xingStream(const std::string& header, std::size_t frameBytes, std::size_t side,
                       std::uint32_t frames, std::uint32_t bytes) {
    std::string first =
        header + std::string(side, '\0') + "Xing" + be32(3) + be32(frames) + be32(bytes);
    first.resize(frameBytes, '\0');
    std::string second = header;
    second.resize(frameBytes, '\0');
    return first + second + second;
}

} // namespace

void ReadersTest::mpegXingAverage_data() {
    QTest::addColumn<std::string>("stream");
    QTest::addColumn<int>("bytesPerSecond");
    // 128 kb/s at 44.1 kHz: 417-byte frames of 1152 samples; the Xing header says 1000 frames
    // of 522,449 bytes in all, 20,000 bytes a second (a constant stream would be 16,000).
    QTest::newRow("MPEG-1 stereo")
        << xingStream(std::string("\xFF\xFB\x90\x00", 4), 417, 32, 1000, 522449) << 20000;
    QTest::newRow("MPEG-1 mono") << xingStream(std::string("\xFF\xFB\x90\xC0", 4), 417, 17, 1000,
                                               522449)
                                 << 20000;
    // 64 kb/s at 22.05 kHz: 208-byte frames of 576 samples; 10,000 bytes a second.
    QTest::newRow("MPEG-2 stereo")
        << xingStream(std::string("\xFF\xF3\x80\x00", 4), 208, 17, 1000, 261225) << 10000;
    QTest::newRow("MPEG-2 mono") << xingStream(std::string("\xFF\xF3\x80\xC0", 4), 208, 9, 1000,
                                               261225)
                                 << 10000;
}

void ReadersTest::mpegXingAverage() {
    QFETCH(std::string, stream);
    QTEST(int(mpegAudioBytesPerSecond(stream, stream.size() * 100, 60000)), "bytesPerSecond");
}

QTEST_GUILESS_MAIN(ReadersTest)
#include "test_mci_readers.moc"
