#include "platform/picture/jpeg_bands.h"

#include <QImageReader>
#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

#ifndef JCS_EXTENSIONS
#error "The JPEG bands need libjpeg-turbo's output colour spaces"
#endif

namespace zarvi::picture {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to the call into libjpeg, whose caller turns it into a false result.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}

void quiet(j_common_ptr) {}

QString lastMessage(j_decompress_ptr info) {
    char text[JMSG_LENGTH_MAX] = {};
    info->err->format_message(reinterpret_cast<j_common_ptr>(info), text);
    return QString::fromLocal8Bit(text);
}

class JpegBands final : public BandReader {
public:
    explicit JpegBands(const QByteArray& bytes) : bytes_(bytes) {
        info_.err = jpeg_std_error(&errors_.pub);
        errors_.pub.error_exit = jumpBack;
        errors_.pub.output_message = quiet; // a warning ("premature end") is no failure
        jpeg_create_decompress(&info_);
    }
    ~JpegBands() override { jpeg_destroy_decompress(&info_); }
    JpegBands(const JpegBands&) = delete;
    JpegBands& operator=(const JpegBands&) = delete;

    // Reads the header; false for what this reader leaves to Qt's.
    bool readHeader() {
        if (setjmp(errors_.back)) return false;
        jpeg_mem_src(&info_, reinterpret_cast<const unsigned char*>(bytes_.constData()),
                     static_cast<unsigned long>(bytes_.size()));
        if (jpeg_read_header(&info_, TRUE) != JPEG_HEADER_OK) return false;
        if (info_.jpeg_color_space != JCS_YCbCr && info_.jpeg_color_space != JCS_GRAYSCALE &&
            info_.jpeg_color_space != JCS_RGB)
            return false;
        const qint64 bytes = qint64(info_.image_width) * info_.image_height * 4;
        if (bytes > qint64(QImageReader::allocationLimit()) * 1024 * 1024) return false;
        // The bytes of a Format_RGB32 pixel in memory, with 0xff in the unused one.
        info_.out_color_space =
            QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;
        return true;
    }

    QSize size() const override { return QSize(int(info_.image_width), int(info_.image_height)); }

    bool readLines(QImage& band, int lines, QString* error) override {
        return guarded(error, [&] {
            startDecoding(1);
            for (int i = 0; i < lines && info_.output_scanline < info_.output_height; ++i)
                if (!readLine(band.scanLine(i), error)) return false;
            return true;
        });
    }

    bool verify(QString* error) override {
        return guarded(error, [&] {
            startDecoding(8);
            // libjpeg's own memory: a jump out of a fault frees it with the decoder.
            const JSAMPARRAY row = (*info_.mem->alloc_sarray)(
                reinterpret_cast<j_common_ptr>(&info_), JPOOL_IMAGE,
                info_.output_width * JDIMENSION(info_.output_components), 1);
            while (info_.output_scanline < info_.output_height)
                if (!readLine(row[0], error)) return false;
            return true;
        });
    }

private:
    // Runs `step`, turning a fault libjpeg reports into false with the reason in `error`.
    template <typename Step> bool guarded(QString* error, const Step& step) {
        if (setjmp(errors_.back)) {
            if (error)
                *error = QString("The picture is damaged or cannot be read: %1.")
                             .arg(lastMessage(&info_));
            return false;
        }
        return step();
    }

    // Starts the decoding at 1/`denominator` of the picture's size, unless it has started.
    void startDecoding(unsigned denominator) {
        if (started_) return;
        info_.scale_num = 1;
        info_.scale_denom = denominator;
        jpeg_start_decompress(&info_);
        started_ = true;
    }

    bool readLine(JSAMPROW row, QString* error) {
        if (jpeg_read_scanlines(&info_, &row, 1) == 1) return true;
        if (error) *error = QStringLiteral("The picture is cut short.");
        return false;
    }

    QByteArray bytes_;
    ErrorManager errors_{};
    jpeg_decompress_struct info_{};
    bool started_ = false;
};

} // namespace

int linesPerBand(int width) {
    constexpr int kBandBytes = 256 * 1024;
    return std::max(1, kBandBytes / std::max(1, width * 4));
}

std::unique_ptr<BandReader> openJpegBands(const QByteArray& bytes) {
    auto reader = std::make_unique<JpegBands>(bytes);
    if (!reader->readHeader()) return nullptr;
    return reader;
}

} // namespace zarvi::picture
