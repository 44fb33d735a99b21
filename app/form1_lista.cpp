// The folder scan of the main window: Lista turns CurrentFolder into FileList and the file box,
// Aggiorna re-lists and keeps the position.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include "app/coolbar.h"
#include "app/drivepictures.h"
#include "app/form1.h"
#include "app/imagebutton.h"
#include "app/listinginput.h"
#include "app/session_end.h"
#include "catalogue/filelistmodel.h"
#include "catalogue/folderpath.h"
#include "catalogue/folderscan.h"
#include "catalogue/imagelist2.h"
#include "platform/settings/settings.h"
#include "platform/shell/file_facts.h"
#include "platform/shell/local_name.h"
#include "platform/shell/mounts.h"

namespace zarvi {

namespace {

// Shows the growing count during a recursive scan. A repaint per folder would cost more than
// reading the folder, so the label is redrawn only when the count changed and at most every
// 50 ms; the band bar is redrawn now and then so the window never stays blank.
class ScanCounter {
public:
    ScanCounter(QLabel* label, QWidget* bands) : label_(label), bands_(bands) {
        sinceLabel_.start();
        sinceBands_.start();
    }
    void operator()(qsizetype found) {
        if (shown_ >= 0 && sinceLabel_.elapsed() < 50) return;
        show(found);
    }
    // The count once the scan is over, which the last throttled update may have missed.
    void finish(qsizetype found) { show(found); }

private:
    void show(qsizetype found) {
        const qsizetype count = std::max<qsizetype>(found, 1); // the list is never empty
        if (count == shown_) return;
        shown_ = count;
        label_->setText(QString::number(count));
        label_->repaint();
        sinceLabel_.restart();
        if (sinceBands_.elapsed() >= 250) {
            bands_->repaint();
            sinceBands_.restart();
        }
    }

    QLabel* label_;
    QWidget* bands_;
    qsizetype shown_ = -1;
    QElapsedTimer sinceLabel_, sinceBands_;
};

} // namespace

void Form1::cancelListing() {
    if (listingCancel_) listingCancel_->store(true);
}

void Form1::yieldDuringListing() {
    ++yielding_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --yielding_;
    if (sessionEnding()) cancelListing();
}

void Form1::Lista() {
    Timer1->stop();
    cancelPendingAdvance(); // the end of a play in the old list moves nothing in the new one
    if (CurrentFolder().isEmpty()) return;
    // A path opened while this listing runs (NewFileOrFolder, a hand-over) cancels it; a
    // listing inside this one never starts, as NewFileOrFolder defers itself meanwhile.
    catalogue::ScanCancel cancel{false};
    catalogue::ScanCancel* const outer = std::exchange(listingCancel_, &cancel);
    lblFormat->setText(QStringLiteral("searching..."));
    // The box and the title show the folder as it was typed or chosen, so typing on after a
    // "/" that listed a folder keeps that "/"; from here on "/" stays the root and any other
    // folder loses its trailing slashes.
    const QString asChosen = CurrentFolder();
    context_->setCurrentFolder(catalogue::withoutTrailingSlash(CurrentFolder()));

    cmbFolder->clear();
    addFolderBoxItem(imageList2Icon(driveIconKey(shell::driveType(CurrentFolder()),
                                                 QStringLiteral("openfolder"))),
                     asChosen);
    cmbFolder->setCurrentIndex(0);
    // The listed folder's text is the box's last choice, however the folder was opened: typing
    // a folder chosen before is a new choice once another one is listed.
    LastChosenFolder = cmbFolder->currentText();
    cmbFolder->setToolTip(shell::typeName(CurrentFolder()));
    const bool fullPathFolder = settings::readBool("Options", "FullPathFolder", true);
    const QString shown = shownFolder(asChosen);
    // A location's folder goes by its URI's last name, not by the name of its FUSE folder.
    const QString name = shown != asChosen ? shown.section(u'/', -1, -1, QString::SectionSkipEmpty)
                                           : shell::displayName(CurrentFolder());
    setWindowTitle(QStringLiteral("Zarvi - ") + shell::readableName(fullPathFolder ? shown : name));
    // Yields so that the steps above are drawn before the scan. Input waits, so no command
    // runs inside a listing; a path that arrives meanwhile (a hand-over, a typing pause) is
    // opened after it (NewFileOrFolder defers itself), and the end of the last play moves
    // nothing (the advance above was cancelled).
    yieldToEvents(false);

    context_->setFileList({});
    const bool recursive = isPressed(QStringLiteral("subdir"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    catalogue::PathList found;
    catalogue::ScanStats stats;
    bool closeAsked = false;
    if (!cancel.load()) {
        // Folders are read on helper threads; meanwhile the window draws and takes the input
        // that ends the listing (Esc, a close, a new folder), so a slow share never freezes it.
        ListingInput input(this, cmbFolder, [this] { cancelListing(); });
        ScanCounter counter(lblNum, CoolBar1);
        auto progress = [&](qsizetype count) {
            if (recursive) counter(count);
            if (!cancel.load()) yieldDuringListing();
        };
        found = catalogue::scanFolder(CurrentFolder(), ExtensionList(), recursive, progress, &stats,
                                      &cancel);
        closeAsked = input.closeAsked();
        if (recursive && !stats.cancelled) counter.finish(found.size());
    }
    listingCancel_ = outer;
    QApplication::restoreOverrideCursor();
    // A cancelled listing lists nothing: what it found would play as if the folder were done.
    const bool cancelled = cancel.load() && (stats.cancelled || found.isEmpty());
    if (cancelled) found = {};
    if (closeAsked) QTimer::singleShot(0, this, [this] { close(); });
    if (!found.isEmpty()) context_->setFileList(std::move(found));

    context_->setCurrentIndex(0);
    const bool fullPath = settings::readBool("Options", "FullPath", true);
    fileListModel->setFiles(FileList(), CurrentFolder(),
                            fullPath ? FileListModel::Caption::PathBelowFolder
                                     : FileListModel::Caption::FileName);
    if (!listIsEmpty()) {
        cmbWav->setCurrentIndex(0);
        SliderTime->setEnabled(true);
        if (lastPosition() > 0) {
            Slider1->setEnabled(true);
            Slider1->setMaximum(lastPosition());
        } else {
            Slider1->setEnabled(false);
        }
        MRUsalva();
    } else {
        context_->setCurrentFile(QString());
        Slider1->setEnabled(false);
        Slider1->setValue(0);
        Slider1->setMaximum(1);
        ImgNext->setToolTip(QStringLiteral("Next - End of list (Shift+Click)"));
        ImgPrevious->setToolTip(QStringLiteral("Previous - Start of list (Shift+Click)"));
        ResetAll();
        lblFormat->setText(cancelled ? QStringLiteral("listing cancelled")
                                     : QStringLiteral("no files"));
    }
    layoutPanels(); // the counter's width follows the number of files
    Abilita(!listIsEmpty());
}

void Form1::Aggiorna() {
    if (CurrentFolder().isEmpty()) return;
    const int remembered = CurrentIndex();
    Lista();
    if (remembered <= lastPosition()) {
        context_->setCurrentIndex(remembered);
        if (CurrentIndex() < cmbWav->count()) cmbWav->setCurrentIndex(CurrentIndex());
    }
    Suona();
}

} // namespace zarvi
