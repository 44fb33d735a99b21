// The media device: one open device under the alias "dede" for the current file, and the
// status labels that describe it.
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include "app/form1.h"
#include "app/messages.h"
#include "platform/mci/command_text.h"
#include "platform/mci/errors.h"
#include "platform/mci/mci.h"
#include "platform/sound/sound.h"
#include "playback/device_labels.h"
#include "playback/playback_text.h"

namespace zarvi {

namespace {

constexpr int kStatusCapacity = 12;
constexpr int kNameCapacity = 20;
constexpr int kSysinfoCapacity = 12;

// One status query; a failed query reads as the empty text.
QString ask(const QString& command, int capacity = kStatusCapacity) {
    QString reply;
    if (mci::send(command, &reply, capacity) != 0) return QString();
    return reply;
}

int sendOpen(const QString& path, const QString& type = QString()) {
    return mci::send(mci::openCommand(path, QStringLiteral("dede"), type));
}

} // namespace

void Form1::MCIopen() {
    lblFormat->setText(QStringLiteral("loading..."));
    lblFormat->repaint();
    Timer1->stop();
    mci::send(QStringLiteral("close dede"));
    // The new file stands still until something plays it.
    context_->setTransport(BrowsingContext::Transport::Stopped);

    int result = sendOpen(CurrentFile());
    if (result == mci::err::kInvalidDeviceName && MCItrytoOpen() == 0) result = 0;
    // When no installed type opens the file either, the first refusal stays the reason shown:
    // the fallback's own -1 has no text that would tell the user anything.
    if (result != 0) {
        const QString file = CurrentFile();
        ResetAll();
        warn(this, QStringLiteral("Cannot open ") + file + QStringLiteral("\r\n\r\n") +
                       mci::errorString(result));
        return;
    }

    SliderTime->setValue(0);
    sound::purge();
    if (isPressed(QStringLiteral("autoplay")) && !holdAutoPlay_) MCIplay();

    playback::DeviceReplies r;
    r.rate = ask(QStringLiteral("status dede samplespersec"));
    r.bits = ask(QStringLiteral("status dede bitspersample"));
    r.chans = ask(QStringLiteral("status dede channels"));
    if (mci::send(QStringLiteral("set dede time format samples")) == 0) {
        QString reply;
        r.samplesLengthOk =
            mci::send(QStringLiteral("status dede length"), &reply, kStatusCapacity) == 0;
        r.samplesLength = reply;
    }
    if (mci::send(QStringLiteral("set dede time format milliseconds ")) == 0) {
        QString reply;
        mci::send(QStringLiteral("status dede length"), &reply, kStatusCapacity);
        r.length = reply;
    }
    r.bps = ask(QStringLiteral("status dede bytespersec"));
    {
        QString reply;
        r.formatTagOk =
            mci::send(QStringLiteral("status dede format tag"), &reply, kStatusCapacity) == 0;
        r.formatTag = reply;
    }
    r.device = ask(QStringLiteral("capability dede device type"), kNameCapacity);
    if (playback::needsProduct(r))
        r.product = ask(QStringLiteral("info dede product"), kNameCapacity);

    const playback::DeviceCaptions c = playback::deviceCaptions(r);
    if (c.sliderEnabled)
        SliderTime->setMaximum(c.sliderMaximum);
    else
        SliderTime->setEnabled(false);
    lblFormat->setText(c.format);
    lblLength->setText(c.length);
    lblLength->setToolTip(c.lengthTip);
    lblBPS->setText(c.bps);
    lblBPS->setToolTip(c.bpsTip);
    lblFormat->setToolTip(c.formatTip);
}

int Form1::MCItrytoOpen() {
    const int n =
        int(playback::leadingNumber(ask(QStringLiteral("sysinfo all quantity"), kSysinfoCapacity)));
    for (int i = n; i >= 1; --i) {
        const QString name =
            ask(QStringLiteral("sysinfo all name ") + QString::number(i), kSysinfoCapacity);
        if (name.isEmpty()) continue;
        if (sendOpen(CurrentFile(), name) == 0) return 0;
    }
    return -1;
}

void Form1::MCIclose() {
    Timer1->stop();
    mci::send(QStringLiteral("close dede"));
    context_->setTransport(BrowsingContext::Transport::Stopped);
}

void Form1::ResetAll() {
    mci::send(QStringLiteral("close dede"));
    sound::purge();
    context_->setTransport(BrowsingContext::Transport::Stopped);
    SliderTime->setEnabled(false);
    SliderTime->setValue(0);
    SliderTime->setMaximum(1);
    lblNum->setText(QStringLiteral("0/0"));
    for (QLabel* label : {lblFormat, lblLength, lblSize, lblBPS, lblPos})
        label->setText(QString());
    fileBoxFactsTip_.clear();
    cmbWav->setToolTip(QString());
    for (QLabel* label : {lblNum, lblFormat, lblLength, lblSize, lblBPS})
        label->setToolTip(QString());
}

} // namespace zarvi
