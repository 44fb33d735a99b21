// The main window's life: construction, the window messages it handles itself, drops.
#include "app/form1.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QToolBar>

#include "app/coolbar.h"
#include "app/features.h"
#include "app/messages.h"
#include "platform/settings/settings.h"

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
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    e->acceptProposedAction();
    raise();
    activateWindow();
    NewFileOrFolder(urls.first().toLocalFile());
}

void Form1::takeHandOver() {
    // A second start wrote its path before it woke us.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    const QString path = settings::read("Options", "Open");
    NewFileOrFolder(path);
    settings::remove("Options", "Open");
}

} // namespace zarvi
