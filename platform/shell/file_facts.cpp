#include "platform/shell/file_facts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <cerrno>
#include <cstring>

#include "platform/shell/local_name.h"
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::shell {
namespace {

// strerror_r comes in two shapes: GNU returns the text, XSI fills the buffer and returns 0.
[[maybe_unused]] const char* errorTextOf(const char* gnuResult, const char*) {
    return gnuResult;
}
[[maybe_unused]] const char* errorTextOf(int xsiResult, const char* buffer) {
    return xsiResult == 0 ? buffer : nullptr;
}

} // namespace

QString typeName(const QString& path) {
    if (path.isEmpty()) return {};
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(path);
    // The default type only says that nothing matched.
    if (!type.isValid() || type.isDefault()) return {};
    return type.comment();
}

QString displayName(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (clean == "/") return clean;
    return QFileInfo(clean).fileName();
}

FileFacts fileFacts(const QString& path) {
    FileFacts facts;
    if (path.isEmpty()) return facts;
    // By the name's own bytes: a name that is not UTF-8 has facts too.
    const QByteArray name = encodeLocalName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return facts;
    facts.exists = true;
    facts.isDir = S_ISDIR(st.st_mode);
    facts.size = facts.isDir ? 0 : qint64(st.st_size);
    facts.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                    st.st_mtim.tv_nsec / 1000000);
    facts.readOnly = ::access(name.constData(), W_OK) != 0;
    facts.hidden = displayName(path).startsWith('.');
    return facts;
}

QString errnoText(int err) {
    char buffer[256] = {};
    const char* text = errorTextOf(strerror_r(err, buffer, sizeof buffer), buffer);
    return text ? QString::fromLocal8Bit(text) : QString("Error %1").arg(err);
}

QString lastErrorText() {
    return errnoText(errno);
}

} // namespace zarvi::shell
