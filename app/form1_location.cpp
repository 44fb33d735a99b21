// Network locations given wherever a path is: mounted through GIO in the background, with the
// password asked in our dialog, then opened by the local folder GIO shows them under.
#include "app/form1.h"
#include "app/messages.h"
#include "app/password_dialog.h"
#include "catalogue/folderpath.h"
#include "platform/shell/location.h"

namespace zarvi {

namespace {
// A server that does not answer is given up after this long.
constexpr int kMountTimeoutMs = 15000;
} // namespace

void Form1::openLocation(const QString& uri) {
    const int request = locationRequest_;
    shell::mountLocation(
        uri,
        [this](const shell::PasswordRequest& asked) { return askLocationPassword(this, asked); },
        kMountTimeoutMs, this,
        [this, uri, request](const shell::MountOutcome& outcome) {
            if (request != locationRequest_ || outcome.cancelled) return;
            if (!outcome.error.isEmpty()) {
                warn(this, "Cannot open " + uri + "\r\n\r\n" + outcome.error);
                return;
            }
            NewFileOrFolder(uri);
        });
}

QString Form1::shownFolder(const QString& folder) const {
    if (locationFolder_.isEmpty()) return folder;
    const QString root = catalogue::withoutTrailingSlash(locationFolder_);
    if (folder == root || folder == root + u'/') return locationUri_;
    if (!folder.startsWith(root + u'/')) return folder;
    QString uri = locationUri_;
    while (uri.endsWith(u'/'))
        uri.chop(1);
    return uri + folder.mid(root.size());
}

} // namespace zarvi
