#pragma once
// The one place a path from outside the program becomes a local path: the command line, a
// hand-over, a drop, an MPRIS OpenUri, the folder box, a play list's entry, a stored setting,
// a dialog's answer. Every such path passes one of these calls before anything acts on it.
//
// A path is refused (nullopt) when it is empty or holds a NUL, raw or as %00 in a URI: the
// system sees only the part before a NUL, so "victim\0/v.wav" would name the folder "victim"
// to every later call. What is returned keeps the bytes of its names (local_name.h); nothing
// here asks whether the path exists.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

class QUrl;

namespace zarvi::shell {

// A path as the system's bytes (the command line, a line of a play list).
std::optional<QString> localPathFromBytes(QByteArrayView bytes);

// A path as text whose names are already decoded (the folder box, a setting, a hand-over).
std::optional<QString> localPathFromText(QStringView text);

// A file URI (an MPRIS OpenUri, a drop): its escapes are the name's bytes, which need not be
// UTF-8. Also refused: another scheme, a host other than "localhost", a query or fragment, a
// path that is not absolute. Parsing is tolerant, since clients pass blanks unescaped.
std::optional<QString> localPathFromUri(const QString& uri);
std::optional<QString> localPathFromUri(const QUrl& url);

// A network location's URI (smb://, sftp://...) as given, for GIO to open: refused when empty
// or holding a NUL, raw or as %00, for the same reason as a path. Nothing else is checked.
std::optional<QString> locationFromText(QStringView uri);

// Whether a path may be handed to a system call as it is (no NUL, not empty): the file
// operations check their arguments with it.
bool isSystemPath(QByteArrayView bytes);

} // namespace zarvi::shell
