#include "fileops/details.h"

#include "playback/playback_text.h"

namespace zarvi::fileops {
namespace {

using playback::grouped;
using playback::leadingNumber;
using playback::oneDecimal;

QString ask(const Sender& send, const QString& command, int capacity) {
    QString reply;
    if (send(command, &reply, capacity) != 0) return QString();
    return reply;
}

// A length query is sent only after its time format was accepted.
QString lengthIn(const Sender& send, const QString& formatCommand) {
    if (send(formatCommand, nullptr, 0) != 0) return QString();
    return ask(send, QStringLiteral("status dede length"), 12);
}

const QString kCrLf = QStringLiteral("\r\n");

void item(QString& text, const char* label, int tabs, const QString& value) {
    if (value.isEmpty()) return;
    text += kCrLf + QLatin1String(label) + QString(tabs, u'\t') + value;
}

} // namespace

DeviceItems queryDevice(const Sender& send) {
    DeviceItems d;
    d.samplesPerSec = ask(send, QStringLiteral("status dede samplespersec"), 12);
    d.bitsPerSample = ask(send, QStringLiteral("status dede bitspersample"), 12);
    d.channels = ask(send, QStringLiteral("status dede channels"), 12);
    d.bytesPerSec = ask(send, QStringLiteral("status dede bytespersec"), 12);
    d.formatTag = ask(send, QStringLiteral("status dede format tag"), 20);
    d.alignment = ask(send, QStringLiteral("status dede alignment"), 12);
    // Samples first, milliseconds last: the device is left in the format playback expects.
    d.lengthSamples = lengthIn(send, QStringLiteral("set dede time format samples"));
    d.lengthMs = lengthIn(send, QStringLiteral("set dede time format milliseconds "));
    d.product = ask(send, QStringLiteral("info dede product"), 20);
    d.output = ask(send, QStringLiteral("info dede output"), 128);
    d.copyright = ask(send, QStringLiteral("info dede copyright"), 128);
    d.name = ask(send, QStringLiteral("info dede name"), 128);
    d.tempo = ask(send, QStringLiteral("status dede tempo"), 128);
    d.port = ask(send, QStringLiteral("status dede port"), 128);
    d.videoAlgorithm = ask(send, QStringLiteral("info dede video algorithm"), 30);
    d.videoQuality = ask(send, QStringLiteral("info dede video quality"), 30);
    d.deviceType = ask(send, QStringLiteral("capability dede device type"), 20);
    return d;
}

QString sizeText(qint64 n, const QLocale& locale) {
    if (n < 1024) return QString::number(n) + QStringLiteral(" bytes");
    const bool mega = n >= 1048576;
    return oneDecimal(double(n) / (mega ? 1048576.0 : 1024.0), locale) +
           (mega ? QStringLiteral(" Mb (") : QStringLiteral(" Kb (")) + grouped(double(n), locale) +
           QStringLiteral(" bytes)");
}

QString attributeWords(bool readOnly, bool hidden) {
    QStringList words;
    if (readOnly) words << QStringLiteral("Read only");
    if (hidden) words << QStringLiteral("Hidden");
    return words.isEmpty() ? QStringLiteral("Normal") : words.join(u' ');
}

QString detailsText(const FileBlock& f, const DeviceItems& d, const QLocale& locale,
                    const QLocale& dateLocale) {
    QString text;
    text += QStringLiteral("Filename:\t\t") + f.displayName + kCrLf;
    text += QStringLiteral("Location:\t\t") + f.folder + kCrLf;
    text += QStringLiteral("Size:\t\t") + sizeText(f.size, locale) + kCrLf;
    text += QStringLiteral("Type:\t\t") + f.typeName + kCrLf;
    text += QStringLiteral("Attributes:\t") + attributeWords(f.readOnly, f.hidden) + kCrLf;
    text += QStringLiteral("Last saved:\t") +
            dateLocale.toString(f.modified, QLocale::ShortFormat) + kCrLf;

    QString length, ms, samples, bps;
    if (!d.lengthMs.isEmpty()) {
        const double v = leadingNumber(d.lengthMs);
        length = playback::minutesSeconds(v);
        ms = grouped(v, locale);
    }
    if (!d.lengthSamples.isEmpty()) samples = grouped(leadingNumber(d.lengthSamples), locale);
    if (!d.bytesPerSec.isEmpty()) {
        const double v = leadingNumber(d.bytesPerSec);
        bps = oneDecimal(v / 1024.0, locale) + QStringLiteral("Kbps - ") + playback::shortest(v) +
              QStringLiteral("bps");
    }
    item(text, "Mci device:", 1, d.deviceType);
    item(text, "Product:", 2, d.product);
    item(text, "Format:", 2, d.formatTag);
    item(text, "Sample rate:", 1, d.samplesPerSec);
    item(text, "Bit depth:", 2, d.bitsPerSample);
    item(text, "Channels:", 1, d.channels);
    item(text, "Block align:", 1, d.alignment);
    item(text, "Length:", 2, length);
    item(text, "Milliseconds:", 1, ms);
    item(text, "Samples:", 2, samples);
    item(text, "Bytes per second:", 1, bps);
    item(text, "Output:", 2, d.output);
    item(text, "Name:", 2, d.name);
    item(text, "Copyright:", 1, d.copyright);
    item(text, "Tempo:", 2, d.tempo.isEmpty() ? QString() : d.tempo + QStringLiteral(" bpm"));
    item(text, "Port:", 2, d.port);
    item(text, "Video algorithm:", 1, d.videoAlgorithm);
    item(text, "Video Quality:", 1, d.videoQuality);
    return text;
}

QString detailsTitle(const QString& displayName) {
    return displayName + QStringLiteral(" - Details");
}

} // namespace zarvi::fileops
