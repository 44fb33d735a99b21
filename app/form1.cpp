// The main window's life: construction, the window messages it handles itself, drops.
#include "app/form1.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>

#include "app/coolbar.h"
#include "app/features.h"
#include "app/messages.h"
#include "platform/settings/settings.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/location.h"

namespace zarvi {

Form1::Form1(const QString& commandLine, QWidget* parent)
    : QMainWindow(parent), commandLine_(commandLine) {
    setObjectName("Form1");
    setWindowTitle("Zarvi");
    context_ = new BrowsingContext(this);
    buildMenus();
    buildBands();
    commands_ = new CommandRegistry(this);
    connectLayout();
    connectCommands();
    connectCatalogue();
    connectPlayback();
    connectTags();
    connectResume();
    installFeatures();
    // Every menu item and button whose feature registered no handler stays off.
    commands_->seal();
    // Design width: the toolbar fits in its band.
    resize(std::max(CoolBar1->sizeHint().width(), Toolbar1->sizeHint().width() + 16), height());
    settings::setProblemReporter([this](const QString& problem) { warn(this, problem); });
    Form_Load();
}

void Form1::installFeatures() {
    // One line per feature (app/features.h).
    installFileOperations(*this);
    installTools(*this);
    installPreferences(*this);
    installAbout(*this);
    installMpris(*this);
}

Form1::~Form1() {
    settings::setProblemReporter(nullptr);
    Form_Unload();
}

bool Form1::event(QEvent* e) {
    if (handlePlaybackEvent(e)) return true;
    return QMainWindow::event(e);
}

void Form1::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    SnapToEdges();
}

void Form1::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* e) {
    // Only the first dropped path counts, file or folder.
    const QList<QUrl> urls = e->mimeData()->urls();
    std::optional<QString> path =
        urls.isEmpty() ? std::nullopt : shell::localPathFromUri(urls.first());
    // A network location is opened by its URI, mounted first when need be.
    if (!path && !urls.isEmpty() && shell::isLocationUri(urls.first().toString()))
        path = urls.first().toString();
    if (!path) return;
    e->acceptProposedAction();
    raise();
    activateWindow();
    NewFileOrFolder(*path);
}

void Form1::takeHandOver(const QString& commandLine) {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    if (commandLine.isEmpty()) return;
    pendingHandOvers_.append(commandLine);
    openHandOvers();
}

void Form1::openHandOvers() {
    // Never before start-up is done, nor inside a procedure that yields or under a box: either
    // would replace CurrentFolder under the procedure that is filling it. Each one waits at
    // the head of the queue, so they open in the order they came.
    while (initialised_ && !unloaded_ && !pendingHandOvers_.isEmpty()) {
        cancelListing(); // a new folder ends the listing under way
        if (deferWhileYielding([this] { openHandOvers(); })) return;
        NewFileOrFolder(pendingHandOvers_.takeFirst());
    }
}

} // namespace zarvi
