#include "platform/shell/file_facts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <cerrno>
#include <cstring>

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
    const QFileInfo info(path);
    if (!info.exists()) return facts;
    facts.exists = true;
    facts.isDir = info.isDir();
    facts.size = facts.isDir ? 0 : info.size();
    facts.modified = info.lastModified();
    facts.readOnly = ::access(QFile::encodeName(path).constData(), W_OK) != 0;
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
