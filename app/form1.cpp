// The main window's life: construction, the window messages it handles itself, drops.
#include "app/form1.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>

#include "app/coolbar.h"
#include "app/messages.h"
#include "platform/settings/settings.h"
#include "platform/shell/local_name.h"

namespace zarvi {

Form1::Form1(const QString& commandLine, QWidget* parent)
    : QMainWindow(parent), commandLine_(commandLine) {
    setObjectName("Form1");
    setWindowTitle("Zarvi");
    buildMenus();
    buildBands();
    connectLayout();
    connectCommands();
    connectCatalogue();
    connectPlayback();
    // Design width: the toolbar fits in its band.
    resize(std::max(CoolBar1->sizeHint().width(), Toolbar1->sizeHint().width() + 16), height());
    settings::setProblemReporter([this](const QString& problem) { warn(this, problem); });
    Form_Load();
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
    // The URL's escapes are the name's bytes, which need not be UTF-8.
    const QByteArray path =
        QByteArray::fromPercentEncoding(urls.first().path(QUrl::FullyEncoded).toLatin1());
    NewFileOrFolder(shell::decodeLocalName(path));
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
    // Not inside a listing nor before start-up is done: either would replace CurrentFolder
    // under the procedure that is filling it. The end of that work calls this again.
    while (initialised_ && busy_ == 0 && !unloaded_ && !pendingHandOvers_.isEmpty())
        NewFileOrFolder(pendingHandOvers_.takeFirst());
}

Form1::BusyScope::BusyScope(Form1& w) : w_(w) {
    ++w_.busy_;
}

Form1::BusyScope::~BusyScope() {
    if (--w_.busy_ == 0 && !w_.pendingHandOvers_.isEmpty())
        QTimer::singleShot(0, &w_, [w = &w_] { w->openHandOvers(); });
}

} // namespace zarvi
