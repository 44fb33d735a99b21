#include "platform/tags/cover_art.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/shell/local_name.h"
#include "platform/shell/xdg_dirs.h"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace zarvi::tags {
namespace {

QString endingFor(const QString& mime) {
    const QString m = mime.toLower();
    if (m == u"image/png") return QStringLiteral("png");
    if (m == u"image/gif") return QStringLiteral("gif");
    if (m == u"image/bmp" || m == u"image/x-ms-bmp") return QStringLiteral("bmp");
    if (m == u"image/webp") return QStringLiteral("webp");
    return QStringLiteral("jpg"); // image/jpeg, and the "image/jpg" some taggers write
}

constexpr std::array<const char*, 3> kCoverNames{"cover", "folder", "front"};
constexpr std::array<const char*, 6> kCoverEndings{"jpg", "jpeg", "png", "webp", "gif", "bmp"};

// The rank of a file name as a folder cover (lower is better); -1 when it is none.
int coverRank(const QByteArray& name) {
    const int dot = name.lastIndexOf('.');
    if (dot <= 0) return -1;
    const QByteArray stem = name.left(dot).toLower();
    const QByteArray ending = name.mid(dot + 1).toLower();
    const auto n = std::find(kCoverNames.begin(), kCoverNames.end(), stem);
    const auto e = std::find(kCoverEndings.begin(), kCoverEndings.end(), ending);
    if (n == kCoverNames.end() || e == kCoverEndings.end()) return -1;
    return int(n - kCoverNames.begin()) * int(kCoverEndings.size()) +
           int(e - kCoverEndings.begin());
}

// A name this cache gives: 64 lower-case hex digits, a dot and one of the endings it writes.
bool isArtName(const QByteArray& name) {
    if (name.size() < 66 || name[64] != '.') return false;
    for (int i = 0; i < 64; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    const QByteArray ending = name.mid(65);
    return ending == "jpg" || ending == "png" || ending == "gif" || ending == "bmp" ||
           ending == "webp";
}

void markUsed(const QString& path) {
    ::utimensat(AT_FDCWD, shell::encodeLocalName(path).constData(), nullptr, 0);
}

} // namespace

void trimArtCache(const QString& dir, const QString& keep, int maxFiles, qint64 maxBytes) {
    const QByteArray where = shell::encodeLocalName(dir);
    DIR* d = ::opendir(where.constData());
    if (!d) return;
    struct Entry {
        QByteArray name;
        timespec used;
        qint64 bytes;
    };
    std::vector<Entry> entries;
    qint64 total = 0;
    const QByteArray kept = shell::encodeLocalName(keep);
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (!isArtName(name)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        entries.push_back({name, st.st_mtim, qint64(st.st_size)});
        total += st.st_size;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.used.tv_sec != b.used.tv_sec ? a.used.tv_sec < b.used.tv_sec
                                              : a.used.tv_nsec < b.used.tv_nsec;
    });
    auto count = qint64(entries.size());
    for (const Entry& e : entries) {
        if (count <= maxFiles && total <= maxBytes) break;
        if (e.name == kept) continue;
        if (::unlinkat(::dirfd(d), e.name.constData(), 0) == 0) {
            --count;
            total -= e.bytes;
        }
    }
    ::closedir(d);
}

QString artCacheDir() {
    return shell::xdgUserDir("XDG_CACHE_HOME", ".cache") + QStringLiteral("/zarvi/art");
}

QString storeEmbeddedArt(const QByteArray& bytes, const QString& mime, const QString& dir,
                         QString* error) {
    if (bytes.isEmpty()) return QString();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) +
        u'.' + endingFor(mime);
    const QString path = dir + u'/' + name;
    // The name stands for the bytes: a file of that name and size is this picture already.
    if (QFileInfo(path).size() == bytes.size()) {
        markUsed(path);
        return path;
    }
    if (!QDir().mkpath(dir)) {
        if (error) *error = QStringLiteral("cannot make ") + dir;
        return QString();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return QString();
    }
    trimArtCache(dir, name);
    return path;
}

QString folderCover(const QString& folder) {
    const QByteArray where = shell::encodeLocalName(folder);
    DIR* dir = ::opendir(where.constData());
    if (!dir) return QString();
    QByteArray best;
    int bestRank = -1;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const int rank = coverRank(name);
        if (rank < 0 || (bestRank >= 0 && (rank > bestRank || (rank == bestRank && name > best))))
            continue;
        struct stat st {};
        if (::stat((where + '/' + name).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        best = name;
        bestRank = rank;
    }
    ::closedir(dir);
    if (bestRank < 0) return QString();
    return shell::decodeLocalName(where + '/' + best);
}

} // namespace zarvi::tags
