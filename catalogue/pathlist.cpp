#include "catalogue/pathlist.h"

#include "platform/shell/local_name.h"

namespace zarvi::catalogue {

PathList PathList::fromStrings(const QStringList& paths) {
    Builder builder;
    for (const QString& path : paths)
        builder.append(shell::encodeLocalName(path));
    return builder.take();
}

QByteArrayView PathList::bytesAt(qsizetype i) const {
    const qsizetype start = i == 0 ? 0 : ends_.at(i - 1);
    return QByteArrayView(bytes_).sliced(start, ends_.at(i) - start);
}

QString PathList::at(qsizetype i) const {
    return shell::decodeLocalName(bytesAt(i));
}

QString PathList::value(qsizetype i) const {
    return i >= 0 && i < size() ? at(i) : QString();
}

qsizetype PathList::indexOf(QStringView path) const {
    const QByteArray bytes = shell::encodeLocalName(path);
    // Every listed path is the decoding of its bytes; a string that does not come back from
    // its own bytes (a stray surrogate) is none of them, though its bytes might match one.
    if (shell::decodeLocalName(bytes) != path) return -1;
    for (qsizetype i = 0; i < size(); ++i)
        if (bytesAt(i) == bytes) return i;
    return -1;
}

QStringList PathList::toStringList() const {
    QStringList paths;
    paths.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        paths.append(at(i));
    return paths;
}

void PathList::Builder::reserve(qsizetype paths, qsizetype bytes) {
    ends_.reserve(paths);
    bytes_.reserve(bytes);
}

void PathList::Builder::append(QByteArrayView head, QByteArrayView tail) {
    bytes_.append(head).append(tail);
    ends_.append(bytes_.size());
}

PathList PathList::Builder::take() {
    PathList list;
    list.bytes_ = std::move(bytes_);
    list.ends_ = std::move(ends_);
    bytes_ = QByteArray();
    ends_ = QList<qsizetype>();
    return list;
}

} // namespace zarvi::catalogue
