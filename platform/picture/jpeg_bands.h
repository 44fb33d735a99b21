#pragma once
// A JPEG read a band of lines at a time, so that its whole decoded image need never exist:
// the image viewer hands the bands straight to the display server. The pixels are those Qt's
// reader gives for the whole picture.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

namespace zarvi::picture {

class BandReader {
public:
    virtual ~BandReader() = default;
    virtual QSize size() const = 0;
    // Decodes the next `lines` lines into the first lines of `band` (Format_RGB32, as wide as
    // the picture); false, with the reason in `error`, when the picture turns out damaged.
    virtual bool readLines(QImage& band, int lines, QString* error) = 0;
    // Decodes the rest of the picture only to learn whether it decodes, and says so as
    // readLines would. Where no line was read yet it decodes at an eighth of the size: the
    // same data is read, so the same faults show, in a fraction of the time. The reader is
    // spent afterwards.
    virtual bool verify(QString* error) = 0;
};

// How many lines of a picture this wide make a band of about 256 KiB (at least one): all the
// memory a picture drawn band by band takes on our side.
int linesPerBand(int width);

// A reader of the JPEG in `bytes`, or nullptr where this reader does not take it (no JPEG
// header, CMYK and YCCK pictures, a picture above Qt's allocation limit): Qt's reader then
// reads it whole, and refuses what it refuses.
std::unique_ptr<BandReader> openJpegBands(const QByteArray& bytes);

} // namespace zarvi::picture
