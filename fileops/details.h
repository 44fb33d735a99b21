#pragma once
// The details text of one file: the file-system block, then every item the open media device
// answers, one line each. Plain functions: the window only shows the result.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

namespace zarvi::fileops {

// What the file system says about the file.
struct FileBlock {
    QString displayName;
    QString folder;
    qint64 size = 0;
    QString typeName;
    bool readOnly = false;
    bool hidden = false;
    QDateTime modified;
};

// The device's replies, each already cut to its reply buffer; empty when the query failed (or,
// for the lengths, when its time-format command failed and the query was not sent).
struct DeviceItems {
    QString deviceType, product, formatTag, samplesPerSec, bitsPerSample, channels, alignment;
    QString lengthMs, lengthSamples, bytesPerSec;
    QString output, name, copyright, tempo, port, videoAlgorithm, videoQuality;
};

// Sends one command string; returns 0 or an error code, the reply cut to capacity - 1.
using Sender = std::function<int(const QString& command, QString* reply, int capacity)>;

// Asks the device "dede" every item, in the order that leaves it in milliseconds.
DeviceItems queryDevice(const Sender& send);

// "512 bytes", "1.0 Kb (1,024 bytes)", "1.0 Mb (1,048,576 bytes)".
QString sizeText(qint64 bytes, const QLocale& locale = QLocale());

// "Read only", "Hidden", both separated by one blank, or "Normal".
QString attributeWords(bool readOnly, bool hidden);

// The whole text, lines ending in CR LF; an empty line between the two blocks when the device
// answered anything.
QString detailsText(const FileBlock& file, const DeviceItems& device,
                    const QLocale& locale = QLocale(),
                    const QLocale& dateLocale = QLocale::system());

// The box's title: the display name and " - Details".
QString detailsTitle(const QString& displayName);

} // namespace zarvi::fileops
