#pragma once
// MCI command strings over GStreamer: "open \"x.wav\" alias dede", "status dede mode",
// "play dede notify"... Result codes are the MCI error numbers of the Windows SDK (0 success).

#include <QEvent>
#include <QString>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QObject;

namespace zarvi::mci {

// Notify codes carried by NotifyEvent.
inline constexpr int kNotifySuccessful = 1;
inline constexpr int kNotifySuperseded = 2;
inline constexpr int kNotifyAborted = 4;
inline constexpr int kNotifyFailure = 8;

// Posted (never sent re-entrantly) to the window given with a notify command, on the UI thread.
class NotifyEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 0x3B9);
    NotifyEvent(int code, int deviceId) : QEvent(kType), code(code), deviceId(deviceId) {}
    const int code;     // kNotifySuccessful, kNotifySuperseded, kNotifyAborted, kNotifyFailure
    const int deviceId; // identifies the device that sent it
};

// Runs one command string on the UI thread. An open returns within about five seconds
// whatever the file (see docs/mci.md); "wait" commands block until done. `reply` receives the
// answer cut to capacity - 1 characters (capacity 0: no reply wanted). `notifyWindow` receives the
// NotifyEvent of a "notify" command. Returns 0 or an MCI error code.
int sendString(std::string_view command, std::string* reply = nullptr, std::size_t capacity = 0,
               QObject* notifyWindow = nullptr);

// Qt convenience over sendString.
int send(const QString& command, QString* reply = nullptr, int capacity = 0,
         QObject* notifyWindow = nullptr);

// Names the file that is played after the one the device `alias` plays (empty: none). When
// that play runs to its end, the file's sound follows without a gap, and the device tells its
// end as the file begins. Closing the device then and opening that file (with the same alias)
// takes the sound on where it is, when a play without from or to follows at once; anything
// else stops it. Only audio files are cued, never play lists or what may hold video.
void cueFollower(const QString& alias, const QString& path);

// Makes the first open of a file ready before it is asked for, so that its sound starts at
// once. On a worker thread: GStreamer and the sound output start, `firstFile` runs and names
// the file (empty: none), and when that is sampled sound alone its pipeline is prerolled. The
// first open of that same unchanged file, without a type, takes the pipeline on; the first
// open of anything else, a close of every device or dropPreparedOpen gives it up. Nobody waits
// for the worker but that open, which waits at most a second. One file at a time: a call while
// another is prepared does nothing.
void prepareFirstOpen(std::function<QString()> firstFile);
// Lets the prepared pipeline play as soon as it is ready, before its open: that open and a
// play without from or to right after it take the sound on; anything else stops it.
void playPreparedOpen();
void dropPreparedOpen();

// Closes every open device; pending notifies get "aborted". Runs by itself when the
// QCoreApplication ends.
void closeAll();

// Whether some open device still owes a notify (a play with notify not yet ended).
bool notifyPending();

// The one-time message about the sound output ("no sound output is available..."), or an
// empty text; taking it empties it. The UI shows it once.
QString takeOutputWarning();

// Our own one-sentence text for a result code; codes we never give (and -1) get an
// "unknown error" text.
QString errorString(int code);

} // namespace zarvi::mci
