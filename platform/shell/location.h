#pragma once
// Network locations (smb://, sftp://, nfs://, ftp://, dav://... as the desktop's GVfs offers
// them): the local folder GIO shows a mounted one under (its FUSE folder), and mounting one that
// is not mounted yet, asynchronously, with the user's name and password asked through a
// callback. Everything runs on the calling (UI) thread; nothing here waits.

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

class QObject;

namespace zarvi::shell {

// Whether the text is a URI of a scheme other than file: ("smb://nas/music").
bool isLocationUri(QStringView text);

// The local path of a mounted location (or of a file: URI), or nullopt when GIO gives it none:
// not mounted, or a scheme no backend serves.
std::optional<QString> locationLocalPath(const QString& uri);

// What a backend asks for when it needs credentials.
struct PasswordRequest {
    QString location;
    QString message; // the backend's own words
    QString user;    // the name to offer
    QString domain;
    bool needsUser = false;
    bool needsDomain = false;
    bool canRemember = false; // the desktop's key ring can keep the password
    bool again = false;       // an earlier answer was refused
};

struct Credentials {
    QString user;
    QString domain;
    QString password;
    bool remember = false; // kept by the desktop (GIO's permanent password saving)
};

// Asks the user; nullopt when the user cancelled.
using PasswordAsker = std::function<std::optional<Credentials>(const PasswordRequest&)>;

struct MountOutcome {
    bool cancelled = false; // the user cancelled: nothing to say
    QString path;           // the local path, when mounted
    QString error;          // why not, when neither
};

// Mounts the enclosing volume of the location and calls done once, later, with its local path
// or the reason it cannot be reached. After timeoutMs without an answer the attempt is
// cancelled and reported as such. done is not called once `context` is destroyed.
void mountLocation(const QString& uri, PasswordAsker asker, int timeoutMs, QObject* context,
                   std::function<void(const MountOutcome&)> done);

} // namespace zarvi::shell
