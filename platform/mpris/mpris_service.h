#pragma once
// The player on the session bus as org.mpris.MediaPlayer2.zarvi, object /org/mpris/MediaPlayer2,
// for media keys, the desktop's sound menu and playerctl. Commands go to the MediaControls;
// state is read from them when a client asks, and a change that the owner reports with
// stateChanged() reaches the clients as one PropertiesChanged per interface.
//
//     auto* service = new mpris::MprisService(std::make_unique<MyControls>(...), owner);
//     service->start();                     // no session bus: nothing happens
//     connect(..., [service] { service->stateChanged(); });
//
// The name is asked for without waiting on the reply and never taken from another owner;
// start it only once this process knows it is the one instance.

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>
#include <memory>

#include "platform/mpris/media_controls.h"

namespace zarvi::mpris {

class PlayerAdaptor;
class RootAdaptor;

inline constexpr char kServiceName[] = "org.mpris.MediaPlayer2.zarvi";
inline constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";

// The call context of the adaptors' slots is their parent's: this object's.
class MprisService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    MprisService(std::unique_ptr<MediaControls> controls, QObject* parent = nullptr);
    ~MprisService() override;

    // Puts the object on the session bus and asks for the name; false without a bus or when
    // the object cannot be registered.
    bool start();
    // The file, the transport, the loop mode or the accepted types may have changed: the
    // clients hear of what did, once the current procedure is over.
    void stateChanged();
    // The position jumped to `milliseconds` (a seek): the Seeked signal.
    void seeked(qint64 milliseconds);

    MediaControls& controls() const { return *controls_; }
    // Inside an adaptor's slot: answers the call with an invalid-arguments error.
    void refuseCall(const QString& why);
    // The current file's metadata; a new file takes a new track id.
    QVariantMap metadata();
    QDBusObjectPath currentTrackId();

private:
    quint64 generation(const QString& path);
    QVariantMap playerProperties();
    QVariantMap rootProperties();
    void flush();
    void announce(const QString& interface, const QVariantMap& now, QVariantMap& last);

    std::unique_ptr<MediaControls> controls_;
    RootAdaptor* root_ = nullptr;
    PlayerAdaptor* player_ = nullptr;
    bool registered_ = false;
    bool flushPending_ = false;
    QString trackPath_;
    quint64 generation_ = 0;
    QVariantMap lastPlayer_;
    QVariantMap lastRoot_;
};

} // namespace zarvi::mpris
