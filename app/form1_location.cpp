// Network locations given wherever a path is: mounted through GIO in the background, with the
// password and the server's questions asked in our dialogs, then opened by the local folder GIO
// shows them under.
#include "app/form1.h"
#include "app/messages.h"
#include "app/password_dialog.h"
#include "app/question_dialog.h"
#include "platform/shell/location.h"

namespace zarvi {

namespace {
// A server that does not answer is given up after this long (the user's answers not counted).
constexpr int kMountTimeoutMs = 10000;
} // namespace

void Form1::openLocation(const QString& uri, std::function<void()> opened) {
    const int request = locationRequest_;
    if (!opened) opened = [this, uri] { NewFileOrFolder(uri); };
    shell::MountAskers askers{
        [this](const shell::PasswordRequest& asked) { return askLocationPassword(this, asked); },
        [this](const shell::QuestionRequest& asked) { return askLocationQuestion(this, asked); }};
    shell::mountLocation(uri, std::move(askers), kMountTimeoutMs, this,
                         [this, uri, request, opened](const shell::MountOutcome& outcome) {
                             if (request != locationRequest_ || outcome.cancelled) return;
                             if (!outcome.error.isEmpty()) {
                                 warn(this, "Cannot open " + uri + "\r\n\r\n" + outcome.error);
                                 return;
                             }
                             opened();
                         });
}

void Form1::noteLocation(const QString& uri, const QString& local) {
    location_ = {uri, local, shell::locationMountFolder(uri).value_or(QString())};
}

QString Form1::shownFolder(const QString& folder) const {
    return catalogue::locationName(location_, folder);
}

} // namespace zarvi
