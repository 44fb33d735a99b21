#include "platform/shell/incoming_path.h"

#include <QUrl>

#include "platform/shell/local_name.h"

namespace zarvi::shell {

bool isSystemPath(QByteArrayView bytes) {
    return !bytes.isEmpty() && !bytes.contains('\0');
}

std::optional<QString> localPathFromBytes(QByteArrayView bytes) {
    if (!isSystemPath(bytes)) return std::nullopt;
    return decodeLocalName(bytes);
}

std::optional<QString> localPathFromText(QStringView text) {
    if (text.isEmpty() || text.contains(QChar(u'\0'))) return std::nullopt;
    return text.toString();
}

std::optional<QString> locationFromText(QStringView uri) {
    if (uri.isEmpty() || uri.contains(QChar(u'\0')) || uri.contains(u"%00")) return std::nullopt;
    return uri.toString();
}

std::optional<QString> localPathFromUri(const QUrl& given) {
    QUrl url = given;
    if (!url.isValid() || url.scheme() != u"file") return std::nullopt;
    if (url.host() == u"localhost") url.setHost(QString()); // the same machine, said out loud
    if (!url.host().isEmpty() || url.hasQuery() || url.hasFragment()) return std::nullopt;
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.startsWith('/')) return std::nullopt;
    return localPathFromBytes(bytes);
}

std::optional<QString> localPathFromUri(const QString& uri) {
    return localPathFromUri(QUrl(uri));
}

} // namespace zarvi::shell
