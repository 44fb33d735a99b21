#pragma once
// What the shell tells about one file or folder: display name, type name, size, times and
// attributes; and the system's text for an error number.

#include <QDateTime>
#include <QString>

namespace zarvi::shell {

// The description of the path's type ("WAV audio", "folder"), from the content when the file
// can be read and from its name otherwise; empty when nothing is known about it.
QString typeName(const QString& path);

// The name of the file or folder as it is on disk; "/" for the root.
QString displayName(const QString& path);

struct FileFacts {
    bool exists = false;
    bool isDir = false;
    qint64 size = 0; // bytes; 0 for folders
    QDateTime modified;
    bool readOnly = false; // the current user cannot write it
    bool hidden = false;   // the name starts with a dot
};

// Facts of the path; symbolic links are followed. All false/empty when it does not exist.
FileFacts fileFacts(const QString& path);

// The system's text for an errno value ("No such file or directory").
QString errnoText(int err);

// errnoText(errno), read at the moment of the call.
QString lastErrorText();

} // namespace zarvi::shell
