#pragma once
// Starting other programs: by argument list, by desktop entry, or by the desktop's association
// for a file. Every start is detached (never waited for, reaped by the system), inherits no
// descriptor beyond the standard three, and never goes through a shell. Results follow the
// shell's rule: above 32 when the program was started, 32 or less when not.

#include <QList>
#include <QString>
#include <QStringList>

namespace zarvi::shell {

constexpr int kStarted = 42;       // the program was started
constexpr int kNotFound = 2;       // no such program or entry
constexpr int kNoAssociation = 31; // no program is registered for the file's type
constexpr int kCannotStart = 8;    // it exists but could not be started
inline bool started(int result) {
    return result > 32;
}

// Starts argv[0] (looked up on PATH when it has no "/") with the rest as its arguments.
int startProgram(const QStringList& argv);

// Starts the application of a desktop entry file on `file` (one argument, never split). The
// entry's Exec field codes (%f %F %u %U) are expanded by GIO; an entry without one gets the file
// appended. An unreadable or invalid entry, or one whose Type is not Application, fails.
int launchDesktopFile(const QString& desktopFile, const QString& file);

// The desktop's default application for the file's type, started on the file.
int openWithDefault(const QString& file);

// The executable file name of the default application for the file's type ("vlc"); empty when
// there is none.
QString defaultProgramName(const QString& file);

struct AppChoice {
    QString id;       // desktop entry id ("org.gnome.Totem.desktop")
    QString name;     // the name to show
    QString iconName; // a theme icon name, or an absolute icon path; may be empty
};

// The applications registered for the file's type, the default first.
QList<AppChoice> applicationsFor(const QString& file);

// Starts the application of that desktop entry id on the file.
int launchApplication(const QString& id, const QString& file);

// Starts a command line the user typed (split by GIO's quoting rules, as in a desktop entry's
// Exec) on the file; the file is added as one argument.
int launchCommandLine(const QString& commandLine, const QString& file);

// Opens a URI (a folder, a web page, a mailto: address) with the desktop's default handler.
int openUri(const QString& uri);

} // namespace zarvi::shell
