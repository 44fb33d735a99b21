#include "platform/tags/tag_file.h"

#include "platform/shell/local_name.h"
#include <sys/stat.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/xiphcomment.h>

namespace zarvi::tags {
namespace {

constexpr int kFrontCover = 3; // the picture type of ID3v2, FLAC and ASF alike

QString text(const TagLib::String& s) {
    return QString::fromUtf8(s.toCString(true)).trimmed();
}

QStringList texts(const TagLib::PropertyMap& map, const char* key) {
    QStringList out;
    const auto it = map.find(key);
    if (it == map.end()) return out;
    for (const TagLib::String& s : it->second) {
        const QString t = text(s);
        if (!t.isEmpty()) out << t;
    }
    return out;
}

// One candidate picture; the front cover wins over the others, the first one over later ones.
struct PictureChoice {
    QByteArray bytes;
    QString mime;
    bool front = false;

    void offer(const TagLib::ByteVector& data, const QString& type, bool isFront) {
        if (data.isEmpty() || qint64(data.size()) > kMaxPictureBytes) return;
        if (!bytes.isEmpty() && (front || !isFront)) return;
        bytes = QByteArray(data.data(), int(data.size()));
        mime = type;
        front = isFront;
    }
};

void offerXiph(PictureChoice& choice, TagLib::Ogg::XiphComment* xiph) {
    if (!xiph) return;
    for (const TagLib::FLAC::Picture* p : xiph->pictureList())
        choice.offer(p->data(), text(p->mimeType()), p->type() == kFrontCover);
}

QString mp4Mime(TagLib::MP4::CoverArt::Format format) {
    switch (format) {
    case TagLib::MP4::CoverArt::PNG:
        return QStringLiteral("image/png");
    case TagLib::MP4::CoverArt::BMP:
        return QStringLiteral("image/bmp");
    case TagLib::MP4::CoverArt::GIF:
        return QStringLiteral("image/gif");
    default:
        return QStringLiteral("image/jpeg");
    }
}

PictureChoice embeddedPicture(TagLib::File* file, TagLib::Tag* tag) {
    PictureChoice choice;
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        if (TagLib::ID3v2::Tag* id3 = mpeg->ID3v2Tag(false)) {
            for (TagLib::ID3v2::Frame* frame : id3->frameList("APIC"))
                if (auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame))
                    choice.offer(apic->picture(), text(apic->mimeType()),
                                 apic->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        }
    } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        for (const TagLib::FLAC::Picture* p : flac->pictureList())
            choice.offer(p->data(), text(p->mimeType()), p->type() == kFrontCover);
        if (choice.bytes.isEmpty()) offerXiph(choice, flac->xiphComment(false));
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
        if (TagLib::MP4::Tag* t = mp4->tag(); t && t->contains("covr"))
            for (const TagLib::MP4::CoverArt& art : t->item("covr").toCoverArtList())
                choice.offer(art.data(), mp4Mime(art.format()), false);
    } else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
        if (TagLib::ASF::Tag* t = asf->tag(); t && t->contains("WM/Picture"))
            for (const TagLib::ASF::Attribute& a : t->attribute("WM/Picture")) {
                const TagLib::ASF::Picture p = a.toPicture();
                if (p.isValid())
                    choice.offer(p.picture(), text(p.mimeType()),
                                 p.type() == TagLib::ASF::Picture::FrontCover);
            }
    } else {
        // Ogg Vorbis, Opus, Speex and Ogg FLAC keep pictures in their Vorbis comment.
        offerXiph(choice, dynamic_cast<TagLib::Ogg::XiphComment*>(tag));
    }
    if (choice.mime.isEmpty() || !choice.mime.contains(u'/')) choice.mime = "image/jpeg";
    return choice;
}

} // namespace

std::optional<TrackTags> readTagFile(const QString& path, QString* error) {
    const QByteArray name = shell::encodeLocalName(path);
    // A pipe or a device would block the reader or never end: only plain files reach TagLib.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        if (error) *error = QStringLiteral("not a readable file");
        return std::nullopt;
    }
    // Opened read-only, so that reading tags never counts as a change of the file.
    TagLib::FileStream stream(name.constData(), true);
    if (!stream.isOpen()) {
        if (error) *error = QStringLiteral("cannot be opened");
        return std::nullopt;
    }
    const TagLib::FileRef ref(&stream, false);
    if (ref.isNull() || !ref.tag()) {
        if (error) *error = QStringLiteral("no tags TagLib can read");
        return std::nullopt;
    }
    TagLib::Tag* tag = ref.tag();
    const TagLib::PropertyMap props = ref.file()->properties();
    TrackTags t;
    t.title = text(tag->title());
    t.artists = texts(props, "ARTIST");
    if (t.artists.isEmpty() && !text(tag->artist()).isEmpty()) t.artists << text(tag->artist());
    t.album = text(tag->album());
    t.genres = texts(props, "GENRE");
    if (t.genres.isEmpty() && !text(tag->genre()).isEmpty()) t.genres << text(tag->genre());
    t.trackNumber = tag->track() <= 9999 ? int(tag->track()) : 0;
    t.year = tag->year() <= 9999 ? int(tag->year()) : 0;
    PictureChoice picture = embeddedPicture(ref.file(), tag);
    t.picture = std::move(picture.bytes);
    if (!t.picture.isEmpty()) t.pictureMime = picture.mime;
    return t;
}

} // namespace zarvi::tags
