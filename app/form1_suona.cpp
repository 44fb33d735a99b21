// Playing the selection: Suona makes FileList(CurrentIndex) the current file, brings the list
// controls in line, hands the file to the viewer or the media device and shows its facts.
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "app/form1.h"
#include "app/messages.h"
#include "catalogue/mediatypes.h"
#include "platform/mci/mci.h"
#include "platform/picture/picture.h"
#include "platform/shell/file_facts.h"
#include "platform/shell/local_name.h"
#include "platform/sound/sound.h"
#include "playback/device_labels.h"
#include "playback/frmimage.h"
#include "playback/playback_text.h"

namespace zarvi {

void Form1::Suona() {
    if (listIsEmpty()) return;
    if (CurrentIndex() < 0 || CurrentIndex() > lastPosition()) return;
    cancelPendingAdvance(); // this is the move; the end of the last play moves nothing more
    context_->setCurrentFile(FileList().at(CurrentIndex()));
    {
        // Selecting the item is our own doing, not the user's choice of a file.
        const QSignalBlocker block(cmbWav);
        cmbWav->setCurrentIndex(CurrentIndex());
    }
    if (Slider1->value() != CurrentIndex()) {
        const QSignalBlocker block(Slider1);
        Slider1->setValue(CurrentIndex());
    }
    const int count = int(FileList().size());
    lblNum->setText(playback::counterCaption(CurrentIndex(), count));
    lblNum->setToolTip(playback::counterTooltip(CurrentIndex(), count));

    if (!catalogue::IsImageFile(CurrentFile())) {
        frmImage->hide();
        MCIopen();
    } else {
        ShowImage();
    }
    if (RolledUp) setWindowTitle(QStringLiteral("Zarvi - ") + shell::readableName(CurrentFile()));

    const shell::FileFacts facts = shell::fileFacts(CurrentFile());
    if (!facts.exists) {
        // The file vanished after the listing: show no size or date rather than another
        // file's.
        lblSize->setText(QString());
        lblSize->setToolTip(QString());
        fileBoxFactsTip_.clear();
        showFileBoxTip();
        return;
    }
    lblSize->setText(playback::sizeCaption(facts.size));
    lblSize->setToolTip(playback::sizeTooltip(facts.size));
    fileBoxFactsTip_ = playback::fileBoxTooltip(shell::typeName(CurrentFile()), facts.modified,
                                                facts.readOnly, facts.hidden);
    showFileBoxTip();
}

// Only "/" separates: a backslash is a character of a Linux name ("back\slash.wav").
QString Form1::SuonoDir() const {
    const qsizetype at = CurrentFile().lastIndexOf(u'/');
    return at < 0 ? QString() : CurrentFile().left(at);
}

void Form1::ShowImage() {
    if (isPressed(QStringLiteral("auto")))
        startTimer1();
    else
        Timer1->stop();
    mci::send(QStringLiteral("close dede"));
    sound::purge();
    SliderTime->setEnabled(false);
    // No device is open while a picture shows: the position of the file before it is gone.
    SliderTime->setValue(0);
    lblPos->setText(QString());
    frmImage->setWindowTitle(shell::readableName(CurrentFile()));

    QString error;
    const std::optional<picture::Picture> pic =
        picture::loadPicture(CurrentFile(), &error, frmImage->pictureDelivery());
    if (!pic || !frmImage->setPicture(*pic, &error)) {
        unableToLoadPicture(CurrentFile(), error);
        return;
    }
    lblFormat->setText(playback::pictureCaption(pic->kind));
    lblLength->setText(playback::pictureSizeCaption(pic->size()));
    lblBPS->setText(QString());
    for (QLabel* label : {lblFormat, lblLength, lblBPS})
        label->setToolTip(QString());
    frmImage->show();
    showImageAdvance();
}

void Form1::unableToLoadPicture(const QString& path, const QString& error) {
    QString text = QStringLiteral("Unable to load ") + path + QStringLiteral(".");
    if (!error.isEmpty()) text += QStringLiteral("\r\n\r\n") + error;
    showImageAdvance();
    warn(this, text);
}

void Form1::showImageAdvance() {
    // A shown picture counts as playing while the timer moves on from it after the delay.
    context_->setTransport(Timer1->isActive() && frmImage->isVisible()
                               ? BrowsingContext::Transport::Playing
                               : BrowsingContext::Transport::Stopped);
}

} // namespace zarvi
