// Transport: play, pause/resume and stop of the open device, the end of a stream, and the
// three play modes kept equal between their menu marks and their toolbar buttons.
#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include "app/form1.h"
#include "app/messages.h"
#include "catalogue/mediatypes.h"
#include "platform/mci/errors.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "platform/shell/file_facts.h"
#include "platform/sound/sound.h"
#include "playback/playback_text.h"

namespace zarvi {

using Transport = BrowsingContext::Transport;

// The smart-loop rule for the current file, with the settings and the size read now.
bool Form1::smartLoopNow() const {
    const shell::FileFacts facts = shell::fileFacts(CurrentFile());
    std::optional<qint64> size;
    if (facts.exists) size = facts.size;
    return playback::smartLoopApplies(
        CurrentFile(), isPressed(QStringLiteral("loop")),
        settings::readNumber(QStringLiteral("Options"), QStringLiteral("SmartLoop"), 1), size);
}

void Form1::mnuPlay_Click() {
    mci::send(QStringLiteral("seek dede to start"));
    MCIplay();
}

void Form1::MCIplay() {
    if (CurrentFolder().isEmpty()) return;
    if (smartLoopNow()) {
        SliderTime->setEnabled(false);
        SliderTime->setValue(0);
        lblPos->setText(QString());
        position_.forget(); // a running timer shows the device's place again at its next tick
        if (sound::playLoop(CurrentFile()))
            context_->setTransport(Transport::Playing);
        else
            warn(this, QStringLiteral("Cannot play ") + CurrentFile() + QStringLiteral("."));
        return;
    }
    const int result = mci::send(QStringLiteral("play dede notify"), nullptr, 0, this);
    if (result == 0) {
        SliderTime->setEnabled(true);
        startTimer1();
        context_->setTransport(Transport::Playing);
        cueFollowing();
        // Without a sound output the file still plays in real time; the user hears of it once.
        const QString noOutput = mci::takeOutputWarning();
        if (!noOutput.isEmpty()) warn(this, noOutput);
    } else if (result == mci::err::kWaveOutputsInUse) {
        warn(this, QStringLiteral("Cannot play ") + CurrentFile() + QStringLiteral(".\r\n\r\n") +
                       mci::errorString(result));
    }
}

void Form1::cueFollowing() {
    QString next;
    // What EndOfStream and MCIopen do at the end: auto advance to the next file, played at once.
    if (isPressed(QStringLiteral("auto")) && isPressed(QStringLiteral("autoplay")) &&
        !isPressed(QStringLiteral("loop")) && context_->transport() == Transport::Playing) {
        if (const auto index = nextPosition()) {
            const QString& file = FileList().at(*index);
            if (!catalogue::IsImageFile(file)) next = file;
        }
    }
    mci::cueFollower(QStringLiteral("dede"), next);
}

void Form1::MCIpause() {
    QString mode;
    mci::send(QStringLiteral("status dede mode"), &mode, 12);
    if (mode == u"playing") {
        if (mci::send(QStringLiteral("pause dede")) == 0) {
            Timer1->stop();
            context_->setTransport(Transport::Paused);
        }
    } else if (mode == u"paused") {
        if (mci::send(QStringLiteral("resume dede")) == 0) {
            startTimer1();
            context_->setTransport(Transport::Playing);
        }
    }
}

void Form1::MCIstop() {
    // A stop also cancels the move on that the end of the last play scheduled.
    cancelPendingAdvance();
    context_->setTransport(Transport::Stopped);
    // Both outputs stop, whatever the play modes say now: they may have changed since the
    // play started, and the rule would then pick the one that is not playing.
    sound::purge();
    mci::send(QStringLiteral("seek dede to start"));
    Timer1->stop();
    SliderTime->setValue(0);
}

void Form1::EndOfStream() {
    if (isPressed(QStringLiteral("loop"))) {
        mci::send(QStringLiteral("play dede from 0 notify"), nullptr, 0, this);
        position_.forget(); // the timer runs on into the play from the start
        return;
    }
    Timer1->stop();
    SliderTime->setValue(SliderTime->maximum());
    context_->setTransport(Transport::Stopped);
    if (!isPressed(QStringLiteral("auto"))) return;
    // The slider shows the end before the next file loads: the move on is a deferred call, so
    // the events already queued run first (the repaint, and any key or click given as the
    // file ended). Running them here instead would handle an Esc inside this procedure and
    // play the next file anyway; a stop or a move among them now cancels the move on.
    const quint64 ticket = ++advanceTicket_;
    auto advance = [this, ticket] {
        if (ticket == advanceTicket_) NextFile();
    };
    QTimer::singleShot(0, this, [this, advance] {
        if (!deferWhileYielding(advance)) advance();
    });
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
    syncModes();
    cueFollowing();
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
    syncModes();
    cueFollowing();
}

void Form1::syncModes() {
    context_->setLoopMode(isPressed(QStringLiteral("loop")));
    context_->setAutoAdvance(isPressed(QStringLiteral("auto")));
}

void Form1::mnuAutoPlay_Click() {
    const bool on = !mnuAutoPlay->isChecked();
    mnuAutoPlay->setChecked(on);
    setPressed(QStringLiteral("autoplay"), on);
    cueFollowing();
}

} // namespace zarvi
