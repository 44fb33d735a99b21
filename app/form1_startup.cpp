// Start-up and shutdown of the main window, and the one way in for every path to open.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <cerrno>
#include <cstdio>

#include "app/coolbar.h"
#include "app/errhandler.h"
#include "app/form1.h"
#include "app/imagebutton.h"
#include "app/messages.h"
#include "app/quotedpath.h"
#include "app/twips.h"
#include "catalogue/recentfolders.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "platform/shell/file_facts.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"
#include "platform/shell/location.h"
#include "platform/sound/sound.h"
#include <sys/stat.h>

namespace zarvi {

void Form1::Form_Load() {
    // 1. Position and width, stored in twips; the height follows the bands.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const long long widthTw = settings::readNumber("Options", "Width", pixelsToTwipsX(width()));
    const int w = std::max(minimumSizeHint().width(), twipsToPixelsX(widthTw));
    resize(w, height());
    const long long xTw =
        settings::readNumber("Options", "X", pixelsToTwipsX((screen.width() - w) / 2));
    const long long yTw =
        settings::readNumber("Options", "Y", pixelsToTwipsY((screen.height() - height()) / 2));
    move(twipsToPixelsX(xTw), twipsToPixelsY(yTw));
    // 2.
    setWindowTitle("Zarvi");
    // 3. The toolbars took their pictures when they were built. 4. Window styles: nothing to
    // adjust, the toolkit clips children itself.
    // 5.
    Abilita(false);
    // 6.
    applyAppearance();
    restoreBandLayout();
    fitHeightToBands();
    // 7. Yields so that the layout settles before the first paint. Nothing is shown yet and
    // input waits: no command can run before Inizializzazione.
    yieldToEvents(false);
}

namespace {
constexpr int kFrameWaitMs = 500;
}

// A window manager frames a window some time after it is shown, and moves it to keep the
// frame where the window was placed. A size change asked for before that (a listing changes
// the height) is sent with the position the window had before its frame, which puts the inner
// area where the frame should be: the window moved up and left by its frame at every start
// with a path. The wait ends as soon as the window is on the screen, and never lasts longer
// than kFrameWaitMs; input waits, and paths that arrive meanwhile open after it.
void Form1::waitUntilExposed() {
    QWindow* handle = windowHandle();
    if (!handle || !isVisible() || handle->isExposed()) return;
    QElapsedTimer waited;
    waited.start();
    QTimer tick; // wakes the wait below when no event comes
    tick.start(10);
    ++yielding_;
    while (!handle->isExposed() && waited.elapsed() < kFrameWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        QEventLoop::ExcludeUserInputEvents);
    --yielding_;
}

void Form1::Inizializzazione() {
    waitUntilExposed();
    reportingFailures(this, [this] {
        // The keyboard starts on the file box; while no list is there, on the folder box
        // until the first list comes, unless the user types there first.
        if (cmbWav->isEnabled()) {
            cmbWav->setFocus();
        } else {
            cmbFolder->setFocus();
            focusWaitsForList_ = true;
            connect(cmbFolder->lineEdit(), &QLineEdit::textEdited, this,
                    [this] { focusWaitsForList_ = false; });
        }
        context_->setFileList({});
        for (QSlider* s : {Slider1, SliderTime})
            s->setTickPosition(QSlider::TicksBothSides);
        ImgPrevious->setImageKey("previous");
        ImgNext->setImageKey("next");
        if (settings::readBool("Options", "Loop", false)) LoopMode();
        if (settings::readBool("Options", "Auto", true)) AutoAdvance();
        if (settings::readBool("Options", "AutoPlay", true)) mnuAutoPlay_Click();
        if (settings::readBool("Options", "SubDir", true)) setPressed("subdir", true);
        raise();
        activateWindow();
        GetExtensions();
        if (!commandLine_.isEmpty()) {
            NewFileOrFolder(commandLine_);
        } else {
            const QString startup = settings::read("Options", "Startup", "0");
            if (startup == "1") {
                // A network location is mounted again first when need be.
                const QString last = catalogue::recentFolder(1);
                if (shell::isLocationUri(last)) {
                    NewFileOrFolder(last);
                } else {
                    context_->setCurrentFolder(last);
                    Lista();
                    Suona();
                }
            } else if (startup == "2") {
                mnuNew_Click();
            } else if (startup == "3") {
                resumeLastSession();
            }
        }
        // What was prepared for a first file the start did not open goes now.
        mci::dropPreparedOpen();
        if (settings::readBool("Options", "AlwaysOnTop", false)) mnuAlwaysOnTop_Click();
        MRUAggiornaMenu();
        setAcceptDrops(true);
    });
    // A failed step leaves the window usable, and hand-overs that came while starting up are
    // opened after the command line's path.
    initialised_ = true;
    if (!pendingHandOvers_.isEmpty()) QTimer::singleShot(0, this, [this] { openHandOvers(); });
}

void Form1::NewFileOrFolder(const QString& Comando) {
    if (Comando.isEmpty()) return;
    // A path that arrives while a procedure yields, or under a message box or dialog, is
    // opened once that is over, never inside it; a listing under way ends at once for it.
    cancelListing();
    if (deferWhileYielding([this, Comando] { NewFileOrFolder(Comando); })) return;
    if (!shell::localPathFromText(Comando)) {
        QString shown = Comando;
        shown.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
        warn(this, "Cannot open " + shown + "\r\n\r\n" + shell::errnoText(EINVAL));
        return;
    }
    QString path = withoutQuotes(Comando);
    // A file:// location (typed, pasted, handed over by a file manager) names its local path.
    if (path.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        if (const std::optional<QString> local = shell::localPathFromUri(path)) path = *local;
    // For the tests that run the program whole: every path that comes in, in its order.
    static const bool trace = qEnvironmentVariableIsSet("ZARVI_TRACE_OPEN");
    if (trace) {
        std::printf("open %s\n", shell::encodeLocalName(path).constData());
        std::fflush(stdout);
    }
    // A network location opens by its local folder once mounted; mounting it first runs in
    // the background, and a later path replaces it.
    ++locationRequest_;
    if (shell::isLocationUri(path)) {
        if (!shell::locationFromText(path)) {
            warn(this, "Cannot open " + path + "\r\n\r\n" + shell::errnoText(EINVAL));
            return;
        }
        if (const std::optional<QString> local = shell::locationLocalPath(path)) {
            noteLocation(path, *local);
            path = *local;
        } else {
            openLocation(path);
            return;
        }
    } else if (shownFolder(path) == path) {
        // A path in GVfs's FUSE folder (stored before, or typed) is shown by its location too.
        if (const std::optional<QString> uri = shell::locationOfLocalPath(path))
            noteLocation(*uri, path);
    }
    auto cannotOpen = [this, &path](const QString& why) {
        warn(this, "Cannot open " + path + "\r\n\r\n" + why);
    };
    try {
        struct stat st {};
        QString target = path;
        if (::stat(shell::encodeLocalName(target).constData(), &st) != 0) {
            const int err = errno;
            // A folder typed with stray blanks around it still opens; a real name that has
            // blanks at its ends is taken as it is.
            const QString trimmed = path.trimmed();
            struct stat st2 {};
            if (trimmed == path || ::stat(shell::encodeLocalName(trimmed).constData(), &st2) != 0 ||
                !S_ISDIR(st2.st_mode)) {
                cannotOpen(shell::errnoText(err));
                return;
            }
            target = trimmed;
            st = st2;
        }
        if (S_ISDIR(st.st_mode)) {
            context_->setCurrentFolder(target);
            Lista();
            Suona();
            return;
        }
        const int sep = target.lastIndexOf('/');
        if (sep < 0) {
            cannotOpen("The path names no folder; give the file's full path.");
            return;
        }
        context_->setCurrentFolder(sep == 0 ? QStringLiteral("/") : target.left(sep));
        Lista();
        // File names on Linux differ by case, so the match is exact.
        const int found = int(FileList().indexOf(target));
        if (found >= 0) context_->setCurrentIndex(found);
        Suona();
    } catch (const Failure& f) {
        cannotOpen(f.description);
    } catch (const std::exception& e) {
        cannotOpen(QString::fromUtf8(e.what()));
    }
}

void Form1::mnuExit_Click() {
    close();
}

void Form1::Form_Unload() {
    if (unloaded_) return;
    // The place in the current file, read before its device closes.
    const bool storeResume = resumeAtShutdown();
    const ResumePoint resume = storeResume ? resumePoint() : ResumePoint{};
    unloaded_ = true;
    // 1. Nothing was subclassed. 2. Close every device the program may have opened.
    for (const char* cmd : {"close dede", "close waveaudio", "close avivideo", "close MPEGVideo"})
        mci::send(QString::fromLatin1(cmd));
    // 3.
    sound::purge();
    // The keys below reach the file in one write: one at a time, each would rewrite the whole
    // file, which a large settings file makes slow.
    settings::update("Options", [this, storeResume, &resume](settings::SectionEditor& options) {
        // 4. Geometry only in the normal state.
        if (!isMinimized() && !isMaximized() && !isFullScreen()) {
            options.write("X", QString::number(pixelsToTwipsX(x())));
            options.write("Y", QString::number(pixelsToTwipsY(y())));
            options.write("Width", QString::number(pixelsToTwipsX(width())));
        }
        // 5.-6.
        options.write("Loop", isPressed("loop") ? "1" : "0");
        options.write("Auto", isPressed("auto") ? "1" : "0");
        options.write("AutoPlay", isPressed("autoplay") ? "1" : "0");
        options.write("SubDir", isPressed("subdir") ? "1" : "0");
        options.write("AlwaysOnTop", mnuAlwaysOnTop->isChecked() ? "1" : "0");
        // 7.
        storeBandLayout(options);
        if (storeResume) writeResumePoint(options, resume);
    });
    // 8. The other windows are children of this one and go with it.
}

void Form1::closeEvent(QCloseEvent* e) {
    Form_Unload();
    QMainWindow::closeEvent(e);
}

} // namespace zarvi
