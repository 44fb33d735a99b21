#pragma once
// What the status labels say about an opened media file, assembled from the device's replies.
// MCIopen asks the device; this turns the answers into captions and tooltips.

#include <QLocale>
#include <QSize>
#include <QString>

#include "platform/picture/picture.h"

namespace zarvi::playback {

// The device's answers, each already cut to its reply buffer. A query that failed leaves its
// text empty; the ok flags record the commands whose success changes the text.
struct DeviceReplies {
    QString rate;                 // status samplespersec
    QString bits;                 // status bitspersample
    QString chans;                // status channels
    bool samplesLengthOk = false; // "set time format samples" and the length query both succeeded
    QString samplesLength;        // status length, in samples
    QString length;               // status length, in milliseconds (empty if the format failed)
    QString bps;                  // status bytespersec
    bool formatTagOk = false;
    QString formatTag; // status format tag
    QString device;    // capability device type
    QString product;   // info product: asked only when the rate reads 0
};

struct DeviceCaptions {
    QString format, formatTip;
    QString length, lengthTip;
    QString bps, bpsTip;
    bool sliderEnabled = false;
    int sliderMaximum = 0; // meaningful only when sliderEnabled
};

// "Mono", "Stereo", "" for 0, otherwise the reply and "chn" ("6chn").
QString channelWord(const QString& chans);

// Whether the product name is needed for the format caption (no sample rate known).
bool needsProduct(const DeviceReplies& replies);

DeviceCaptions deviceCaptions(const DeviceReplies& replies, const QLocale& locale = QLocale());

// The format caption of a still image by the loader's kind of picture.
QString pictureCaption(picture::PictureKind kind);

// A picture's size as the length label shows it: height first, "480x640" for 640 wide.
QString pictureSizeCaption(QSize size);

} // namespace zarvi::playback
