#include "playback/device_labels.h"

#include <limits>

#include "playback/playback_text.h"

namespace zarvi::playback {

QString channelWord(const QString& chans) {
    const double n = leadingNumber(chans);
    if (n == 1) return QStringLiteral("Mono");
    if (n == 2) return QStringLiteral("Stereo");
    if (n == 0) return QString();
    return chans + QStringLiteral("chn");
}

bool needsProduct(const DeviceReplies& replies) {
    return leadingNumber(replies.rate) == 0;
}

DeviceCaptions deviceCaptions(const DeviceReplies& r, const QLocale& locale) {
    DeviceCaptions c;
    const QString samplesText =
        r.samplesLengthOk
            ? grouped(leadingNumber(r.samplesLength), locale) + QStringLiteral(" samples")
            : QString();
    const QString formatText =
        r.formatTagOk ? QStringLiteral("Format: ") + r.formatTag.toUpper() + QStringLiteral(" - ")
                      : QString();

    const double length = leadingNumber(r.length);
    if (length != 0) {
        c.sliderEnabled = true;
        const long long rounded = roundEven(length);
        c.sliderMaximum = rounded > std::numeric_limits<int>::max()
                              ? std::numeric_limits<int>::max()
                              : int(rounded);
    }

    const double rate = leadingNumber(r.rate);
    if (rate != 0)
        c.format = shortest(rate) + QStringLiteral("Hz ") + shortest(leadingNumber(r.bits)) +
                   QStringLiteral("bit ") + channelWord(r.chans);
    else
        c.format = r.product;

    if (length >= 1000) {
        c.length = minutesSeconds(length);
        c.lengthTip = QStringLiteral("Length: ") + grouped(length, locale) +
                      QStringLiteral(" milliseconds - ") + samplesText;
    } else {
        c.length = shortest(length) + QStringLiteral("ms");
        c.lengthTip = QStringLiteral("Length: ") + samplesText;
    }

    const double bps = leadingNumber(r.bps);
    if (bps != 0) {
        c.bps = oneDecimal(bps / 1024.0, locale) + QStringLiteral("Kbps");
        c.bpsTip = QStringLiteral("Bitrate: ") + shortest(bps) + QStringLiteral("bps");
    } else {
        c.bps = QStringLiteral("n/a");
    }

    c.formatTip = formatText + QStringLiteral("MCI device: ") + r.device;
    return c;
}

QString pictureCaption(picture::PictureKind kind) {
    switch (kind) {
    case picture::PictureKind::Bitmap:
        return QStringLiteral("Raster Image");
    case picture::PictureKind::Metafile:
        return QStringLiteral("Picture Metafile");
    case picture::PictureKind::Icon:
        return QStringLiteral("Icon");
    case picture::PictureKind::Other:
        break;
    }
    return QStringLiteral("Image");
}

QString pictureSizeCaption(QSize size) {
    return QStringLiteral("%1x%2").arg(size.height()).arg(size.width());
}

} // namespace zarvi::playback
