// Transport: play, pause/resume and stop of the open device, the end of a stream, and the
// three play modes kept equal between their menu marks and their toolbar buttons.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include "app/form1.h"
#include "app/messages.h"
#include "platform/mci/errors.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "platform/shell/file_facts.h"
#include "platform/sound/sound.h"
#include "playback/playback_text.h"

namespace zarvi {

namespace {

// The smart-loop rule for the current file, with the settings and the size read now.
bool smartLoopNow(const Form1& w) {
    const shell::FileFacts facts = shell::fileFacts(w.CurrentFile);
    std::optional<qint64> size;
    if (facts.exists) size = facts.size;
    return playback::smartLoopApplies(
        w.CurrentFile, w.isPressed(QStringLiteral("loop")),
        settings::readNumber(QStringLiteral("Options"), QStringLiteral("SmartLoop"), 1), size);
}

} // namespace

void Form1::mnuPlay_Click() {
    mci::send(QStringLiteral("seek dede to start"));
    MCIplay();
}

void Form1::MCIplay() {
    if (CurrentFolder.isEmpty()) return;
    if (smartLoopNow(*this)) {
        SliderTime->setEnabled(false);
        SliderTime->setValue(0);
        lblPos->setText(QString());
        if (!sound::playLoop(CurrentFile))
            warn(this, QStringLiteral("Cannot play ") + CurrentFile + QStringLiteral("."));
        return;
    }
    const int result = mci::send(QStringLiteral("play dede notify"), nullptr, 0, this);
    if (result == 0) {
        SliderTime->setEnabled(true);
        Timer1->start();
        // Without a sound output the file still plays in real time; the user hears of it once.
        const QString noOutput = mci::takeOutputWarning();
        if (!noOutput.isEmpty()) warn(this, noOutput);
    } else if (result == mci::err::kWaveOutputsInUse) {
        warn(this, QStringLiteral("Cannot play ") + CurrentFile + QStringLiteral(".\r\n\r\n") +
                       mci::errorString(result));
    }
}

void Form1::MCIpause() {
    QString mode;
    mci::send(QStringLiteral("status dede mode"), &mode, 12);
    if (mode == u"playing") {
        if (mci::send(QStringLiteral("pause dede")) == 0) Timer1->stop();
    } else if (mode == u"paused") {
        if (mci::send(QStringLiteral("resume dede")) == 0) Timer1->start();
    }
}

void Form1::MCIstop() {
    if (smartLoopNow(*this)) {
        sound::purge();
        return;
    }
    mci::send(QStringLiteral("seek dede to start"));
    Timer1->stop();
    SliderTime->setValue(0);
}

void Form1::EndOfStream() {
    if (isPressed(QStringLiteral("loop"))) {
        mci::send(QStringLiteral("play dede from 0 notify"), nullptr, 0, this);
        return;
    }
    Timer1->stop();
    SliderTime->setValue(SliderTime->maximum());
    QCoreApplication::processEvents();
    if (isPressed(QStringLiteral("auto"))) NextFile();
}

void Form1::LoopMode() {
    if (mnuLoopMode->isChecked()) {
        mnuLoopMode->setChecked(false);
        setPressed(QStringLiteral("loop"), false);
        sound::purge();
    } else {
        setPressed(QStringLiteral("loop"), true);
        mnuLoopMode->setChecked(true);
    }
    setPressed(QStringLiteral("auto"), false);
    mnuAutoAdvance->setChecked(false);
}

void Form1::AutoAdvance() {
    if (mnuAutoAdvance->isChecked()) {
        mnuAutoAdvance->setChecked(false);
        setPressed(QStringLiteral("auto"), false);
    } else {
        setPressed(QStringLiteral("auto"), true);
        mnuAutoAdvance->setChecked(true);
    }
    setPressed(QStringLiteral("loop"), false);
    mnuLoopMode->setChecked(false);
    sound::purge();
}

void Form1::mnuAutoPlay_Click() {
    const bool on = !mnuAutoPlay->isChecked();
    mnuAutoPlay->setChecked(on);
    setPressed(QStringLiteral("autoplay"), on);
}

} // namespace zarvi
