#pragma once
// Shared by the media engine tests: a notify receiver and short forms of the calls.

#include <QEvent>
#include <QObject>
#include <QString>

#include "platform/mci/command_text.h"
#include "platform/mci/mci.h"

namespace mcitest {

using namespace zarvi::mci;

// Collects the notify codes it receives.
class Receiver : public QObject {
public:
    QList<int> codes;
    bool event(QEvent* e) override {
        if (e->type() != NotifyEvent::kType) return QObject::event(e);
        codes << static_cast<NotifyEvent*>(e)->code;
        return true;
    }
};

// The reply, or "error N" when the command fails.
inline QString ask(const QString& command, int capacity = 128) {
    QString reply;
    const int rc = send(command, &reply, capacity);
    return rc ? QStringLiteral("error %1").arg(rc) : reply;
}

inline int cmd(const QString& command, QObject* window = nullptr) {
    return send(command, nullptr, 0, window);
}

// Between test functions: every device closed and both outputs back to the silent sinks the
// test run starts with, whatever a test set.
inline void resetEngine() {
    closeAll();
    qputenv("ZARVI_AUDIO_SINK", "fakesink sync=true");
    qputenv("ZARVI_VIDEO_SINK", "fakesink sync=true");
}

inline QString captureSink(const QString& path) {
    return "audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! "
           "wavenc ! filesink location=\"" +
           path + "\"";
}

} // namespace mcitest
