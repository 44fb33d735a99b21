#include "platform/mci/video_window.h"

#include <QMetaObject>
#include <QPainter>

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include "platform/mci/gst_handles.h"

namespace zarvi::mci {

VideoWindow::VideoWindow(const QString& title, int width, int height) {
    setWindowTitle(title);
    setObjectName("mciVideoWindow");
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The keyboard stays with the window that plays the file (its keys steer playback).
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(width > 0 ? width : 320, height > 0 ? height : 240);
}

GstElement* VideoWindow::makeSink() {
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(
        "videoconvert ! appsink name=frames sync=true max-buffers=2 drop=true "
        "emit-signals=true caps=video/x-raw,format=BGRx",
        TRUE, &error);
    GErrorPtr owner(error);
    if (!bin) return nullptr;
    GstPtr<GstElement> appsink(gst_bin_get_by_name(GST_BIN(bin), "frames"));
    newSample_ = gst::SignalConnection(appsink.get(), "new-sample",
                                       G_CALLBACK(&VideoWindow::onNewSample), this);
    return bin;
}

GstFlowReturn VideoWindow::onNewSample(GstElement* appsink, gpointer self) {
    GstMiniPtr<GstSample> sample(gst_app_sink_pull_sample(GST_APP_SINK(appsink)));
    if (!sample) return GST_FLOW_OK;
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample.get()))) return GST_FLOW_OK;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample.get()), GST_MAP_READ))
        return GST_FLOW_OK;
    const QImage image = QImage(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                                GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info),
                                GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_RGB32)
                             .copy();
    gst_video_frame_unmap(&frame);
    auto* window = static_cast<VideoWindow*>(self);
    QMetaObject::invokeMethod(
        window, [window, image] { window->showFrame(image); }, Qt::QueuedConnection);
    return GST_FLOW_OK;
}

void VideoWindow::showFrame(const QImage& frame) {
    frame_ = frame;
    ++frames_;
    update();
}

void VideoWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (frame_.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), frame_);
}

} // namespace zarvi::mci
