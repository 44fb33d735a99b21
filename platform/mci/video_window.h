#pragma once
// The window a device with video shows its frames in, like MCI's default window: titled with
// the file name and sized to the video. Frames arrive from an appsink on a streaming thread.

#include <QImage>
#include <QWidget>

#include <gst/gst.h>

#include "platform/gst/signal_connection.h"

namespace zarvi::mci {

class VideoWindow : public QWidget {
    Q_OBJECT
public:
    VideoWindow(const QString& title, int width, int height);

    // A sink bin (floating) that converts frames and delivers them to this window. The window
    // must outlive the pipeline's streaming threads (set the pipeline to NULL first).
    GstElement* makeSink();

    int framesShown() const { return frames_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    static GstFlowReturn onNewSample(GstElement* appsink, gpointer self);
    void showFrame(const QImage& frame);

    QImage frame_;
    int frames_ = 0;
    gst::SignalConnection newSample_; // ends with the window
};

} // namespace zarvi::mci
