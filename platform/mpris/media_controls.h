#pragma once
// What the MPRIS service needs of the player it stands for: the commands a remote controller
// gives and the state it reads. The main window implements it (app/form1_mpris.cpp) over its
// own procedures, so a remote command behaves exactly as the same key or button does; this
// layer never sees a widget, and the window never sees D-Bus.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zarvi::mpris {

enum class Status { Stopped, Playing, Paused };

// The current file as a remote controller sees it.
struct Track {
    QString path;        // empty: no current file
    bool image = false;  // a still image, shown rather than played
    qint64 lengthMs = 0; // 0 when unknown or none

    // From the file's tags once they are read; empty or 0 for what they do not give.
    QString title;
    QStringList artists;
    QString album;
    int trackNumber = 0;
    int year = 0;
    QStringList genres;
    QString artPath; // a local picture of the cover
};

class MediaControls {
public:
    virtual ~MediaControls() = default;

    // ---- commands ----
    virtual void raise() = 0;
    virtual void quit() = 0; // the normal shutdown, settings written
    virtual void playFromStart() = 0;
    virtual void pauseOrResume() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    virtual void seekTo(qint64 milliseconds) = 0;
    virtual void open(const QString& path) = 0; // an existing local file or folder
    virtual void setLoop(bool on) = 0;

    // ---- state, read when asked ----
    virtual Status status() const = 0;
    virtual bool loop() const = 0;
    virtual Track track() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual bool canGoNext() const = 0;
    virtual bool canGoPrevious() const = 0;
    virtual bool canSeek() const = 0;
    virtual QStringList extensions() const = 0; // the accepted file extensions, without dots
};

} // namespace zarvi::mpris
