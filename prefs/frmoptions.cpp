// The preferences dialog's handlers: loading, page switching, the delay check and Apply.
#include "prefs/frmoptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "platform/settings/settings.h"
#include "platform/shell/folder_entry.h"
#include "prefs/control_settings.h"
#include "prefs/image_delay.h"

namespace zarvi::prefs {
namespace {
constexpr const char* kSection = "Options";
} // namespace

FrmOptions::FrmOptions(QWidget* parent, const QString& program)
    : QDialog(parent),
      program_(program.isEmpty() ? QCoreApplication::applicationFilePath() : program) {
    setObjectName("frmOptions");
    buildPages();
    rememberDesignValues(this);
    // The dialog sees every key before its controls do.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    connect(tbsOptions, &QTabWidget::currentChanged, this, &FrmOptions::tbsOptions_Click);
}

void FrmOptions::Form_Load(bool alwaysOnTop) {
    setWindowTitle(QString::fromLatin1(settings::kApplication) + " - Preferences");
    setWindowFlag(Qt::WindowStaysOnTopHint, alwaysOnTop);
    Startup->clear();
    Startup->addItems({"Nothing", "Browse last folder", "Open files", "Resume where I left off"});
    loadControls(this, kSection);
    // The timer reads the delay as a whole number and falls back to 3000 when it is not one:
    // a stored value it would not use shows as the design value.
    const long long stored = settings::toNumber(ImageDelay->text(), -1);
    if (stored < 1 || stored > 32767) ImageDelay->setText(QString::number(kDesignImageDelay));
    // Whatever was stored, the box tells whether the folder entry exists.
    CheckShellExt->setChecked(shell::folderEntryInstalled());
    tbsOptions->setCurrentIndex(0);
    tbsOptions_Click();
}

void FrmOptions::tbsOptions_Click() {
    for (int i = 0; i < tbsOptions->count(); ++i)
        tbsOptions->widget(i)->setEnabled(i == tbsOptions->currentIndex());
}

bool FrmOptions::Form_KeyDown(int key, Qt::KeyboardModifiers shift) {
    if (key != Qt::Key_Tab || shift != Qt::ControlModifier) return false;
    tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count());
    return true;
}

bool FrmOptions::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (Form_KeyDown(key->key(), key->modifiers())) return true;
        // The tab widget would go back a page; here Ctrl+Shift+Tab does nothing.
        if (key->key() == Qt::Key_Backtab && (key->modifiers() & Qt::ControlModifier)) return true;
    } else if (watched == ImageDelay && e->type() == QEvent::FocusOut && !validating_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Another window (a message box, a menu) taking the focus is no leaving of the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, &FrmOptions::delayLostFocus);
    }
    return QDialog::eventFilter(watched, e);
}

// Checked once the focus has settled: Cancel may always be reached.
void FrmOptions::delayLostFocus() {
    if (!isVisible() || validating_) return;
    const QWidget* now = QApplication::focusWidget();
    if (now == ImageDelay || now == cmdCancel) return;
    ImageDelay_Validate();
}

bool FrmOptions::ImageDelay_Validate() {
    if (const std::optional<int> delay = imageDelayValue(ImageDelay->text())) {
        ImageDelay->setText(QString::number(*delay));
        return true;
    }
    validating_ = true;
    tbsOptions->setCurrentIndex(0);
    ImageDelay->setFocus(Qt::OtherFocusReason);
    Q_EMIT warning("Invalid field.");
    ImageDelay->setFocus(Qt::OtherFocusReason);
    ImageDelay->selectAll();
    validating_ = false;
    return false;
}

bool FrmOptions::cmdApply_Click() {
    // Enter in the delay box reaches OK without the box losing the focus.
    if (!ImageDelay_Validate()) return false;
    if (CheckShellExt->isChecked()) {
        if (!shell::installFolderEntry(program_))
            Q_EMIT warning("An error as occured while trying to write on the registry.");
    } else {
        shell::removeFolderEntry(); // a failure shows at the next opening: the box is checked
    }
    // Compared with the stored value before it is overwritten below ("FlatButtons" is off
    // exactly when it is 0).
    const bool flat = FlatButtons->isChecked();
    if (flat != (settings::readNumber(kSection, "FlatButtons", 1) != 0))
        Q_EMIT flatButtonsChanged(flat);
    Q_EMIT bandBordersChosen(BandBorders->isChecked());
    Q_EMIT labelsChosen(Labels->isChecked());
    Q_EMIT sliderSizeChosen(SmallSliders->isChecked());
    storeControls(this, kSection);
    // The folder is not listed again: new types take effect at the next listing.
    Q_EMIT extensionsChanged();
    return true;
}

void FrmOptions::cmdOK_Click() {
    if (cmdApply_Click()) accept();
}

void FrmOptions::cmdCancel_Click() {
    reject(); // what an earlier Apply stored stays
}

} // namespace zarvi::prefs
