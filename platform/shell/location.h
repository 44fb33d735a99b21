#pragma once
// Network locations (smb://, sftp://, nfs://, ftp://, dav://... as the desktop's GVfs offers
// them): the local folder GIO shows a mounted one under (its FUSE folder), and mounting one that
// is not mounted yet, asynchronously, with the user's name and password and the backend's
// questions asked through callbacks. Everything runs on the calling (UI) thread; nothing here
// waits for the network.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

class QObject;

namespace zarvi::shell {

// Whether the text is a URI of a scheme other than file: ("smb://nas/music").
bool isLocationUri(QStringView text);

// The schemes of the locations the installed GVfs backends serve, without file: and the web's
// http: and https:, which name single files to fetch rather than folders to browse.
QStringList locationSchemes();

// Why a location can never be opened, known before anything is tried: a NUL in it (raw or as
// %00), a web address, a scheme no installed backend serves. Empty when it may be tried.
QString locationRefusal(const QString& uri);

// The local path of a mounted location (or of a file: URI), or nullopt when GIO gives it none:
// not mounted, or a scheme no backend serves.
std::optional<QString> locationLocalPath(const QString& uri);

// The local folder of the mount that holds a mounted location (for smb://nas/music/rock the
// share's folder, for sftp://host/home/me the host's), or nullopt when GIO knows none.
std::optional<QString> locationMountFolder(const QString& uri);

// The location a path in GVfs's FUSE folder ($XDG_RUNTIME_DIR/gvfs) stands for, by GIO's
// spelling (smb://nas/music/rock); nullopt for any other path or when its mount is gone.
std::optional<QString> locationOfLocalPath(const QString& path);

// What a backend asks for when it needs credentials.
struct PasswordRequest {
    QString location;
    QString message; // the backend's own words
    QString user;    // the name to offer
    QString domain;
    bool needsUser = false;
    bool needsDomain = false;
    bool canRemember = false;    // the desktop's key ring can keep the password
    bool canBeAnonymous = false; // the server may be entered without an account
    bool again = false;          // an earlier answer was refused
};

struct Credentials {
    QString user;
    QString domain;
    QString password;
    bool remember = false;  // kept by the desktop (GIO's permanent password saving)
    bool anonymous = false; // no account: the rest is not sent
};

// Asks the user; nullopt when the user cancelled.
using PasswordAsker = std::function<std::optional<Credentials>(const PasswordRequest&)>;

// A backend's question with its choices, such as an SFTP server's unknown host key.
struct QuestionRequest {
    QString location;
    QString message; // the backend's own words; the first line is the question's gist
    QStringList choices;
};

// The index of the user's choice; nullopt when the user cancelled.
using QuestionAsker = std::function<std::optional<int>(const QuestionRequest&)>;

// Whom a mount asks. One left empty answers as a cancel would.
struct MountAskers {
    PasswordAsker password;
    QuestionAsker question;
};

struct MountOutcome {
    bool cancelled = false; // the user cancelled: nothing to say
    QString path;           // the local path, when mounted
    QString error;          // why not, when neither
};

// Mounts the enclosing volume of the location and calls done once, later, with its local path
// or the reason it cannot be reached. After timeoutMs without an answer the attempt is
// cancelled and reported as such; the time the user spends answering does not count. done is
// not called once `context` is destroyed.
void mountLocation(const QString& uri, MountAskers askers, int timeoutMs, QObject* context,
                   std::function<void(const MountOutcome&)> done);

} // namespace zarvi::shell
