// The Tools menu and the folder commands: Send To, open with the associated program, the Open
// With chooser, show and explore the folder, find files, and the volume control.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

#include "app/form1.h"
#include "app/keymap.h"
#include "app/messages.h"
#include "fileops/openwithdialog.h"
#include "fileops/sendto.h"
#include "platform/shell/file_manager.h"
#include "platform/shell/helper_programs.h"
#include "platform/shell/launch.h"

namespace zarvi {
namespace {

// Whether a key is held now, asked of the window system at the moment of the call.
bool IsKeyDown(Qt::KeyboardModifier key) {
    return QGuiApplication::queryKeyboardModifiers() & key;
}

// A launcher's name may hold "&", which a menu caption would take for an access key.
QString menuText(const QString& caption) {
    QString text = caption;
    return text.replace('&', "&&");
}

} // namespace

void Form1::connectTools() {
    connect(mnuTools, &QMenu::aboutToShow, this, [this] { mnuTools_Click(); });
    connect(mnuS, &QMenu::aboutToShow, this, [this] { mnuS_Click(); });
    connect(mnuSt.first(), &QAction::triggered, this, [this] { mnuSt_Click(0); });
    connect(mnuEditSendTo, &QAction::triggered, this, [this] { mnuEditSendTo_Click(); });
    connect(mnuShellOpen, &QAction::triggered, this, [this] { mnuShellOpen_Click(); });
    connect(mnuOpenWith, &QAction::triggered, this, [this] { OpenWithDialog(CurrentFile, this); });
    connect(mnuCurrent, &QAction::triggered, this, [this] { mnuCurrent_Click(); });
    connect(mnuExplore, &QAction::triggered, this, [this] { mnuExplore_Click(); });
    connect(mnuFind, &QAction::triggered, this, [this] { mnuFind_Click(); });
    connect(mnuMixer, &QAction::triggered, this, [this] { mnuMixer_Click(); });
    connect(toolbarButton("mixer"), &QAction::triggered, this, [this] { mnuMixer_Click(); });
    connect(toolbarButton("showfolder"), &QAction::triggered, this, [this] {
        if (ToolbarShift & kShiftBit)
            mnuExplore_Click();
        else if (ToolbarShift & kCtrlBit)
            mnuFind_Click();
        else
            mnuCurrent_Click();
    });
}

// ---- Send To ----

void Form1::buildSendToOnce() {
    if (mnuSt.size() != 1 || listIsEmpty()) return;
    QDir().mkpath(fileops::ownSendToFolder());
    SendTo();
}

void Form1::mnuS_Click() {
    buildSendToOnce();
}

void Form1::SendTo() {
    const fileops::SendToMenu menu =
        fileops::buildSendToMenu(fileops::ownSendToFolder(), fileops::userSendToFolder());
    SendToList = menu.list;
    QAction* first = mnuSt.first();
    first->setVisible(menu.showFirst);
    first->setText(menu.showFirst ? menuText(menu.captions.first()) : QString());
    for (int i = 1; i < menu.list.size(); ++i) {
        auto* item = new QAction(this);
        item->setObjectName("mnuSt");
        if (menu.captions.at(i) == "-") {
            item->setSeparator(true);
            item->setText("-");
        } else {
            item->setText(menuText(menu.captions.at(i)));
            connect(item, &QAction::triggered, this, [this, i] { mnuSt_Click(i); });
        }
        mnuS->insertAction(mnul1, item);
        mnuSt.push_back(item);
    }
    mnul1->setVisible(menu.showSeparator);
}

void Form1::mnuSt_Click(int Index) {
    if (CurrentFile.isEmpty() || Index < 0 || Index >= SendToList.size()) return;
    const QString launcher = SendToList.at(Index);
    if (!fileops::isLauncher(launcher)) return;
    // The file is always one argument, whatever blanks or quotes it holds.
    if (!shell::started(shell::launchDesktopFile(launcher, CurrentFile)))
        warn(this, "Send to " + fileops::sendToCaption(launcher) + " operation failed.");
}

void Form1::mnuEditSendTo_Click() {
    const QString folder = fileops::ownSendToFolder();
    QDir().mkpath(folder);
    shell::showFolder(folder);
}

// ---- open with ----

void Form1::mnuTools_Click() {
    if (CurrentFile.isEmpty()) {
        mnuShellOpen->setText("&Open with");
        mnuShellOpen->setEnabled(false);
    } else {
        const QString program = shell::defaultProgramName(CurrentFile);
        // Without an associated program there is nothing to open it with; "Open with..."
        // below lets the user choose one.
        mnuShellOpen->setText(program.isEmpty() ? QString("&Open with (no program for this type)")
                                                : "&Open with " + menuText(program));
        mnuShellOpen->setEnabled(!program.isEmpty());
    }
    buildSendToOnce();
}

void Form1::mnuShellOpen_Click() {
    if (CurrentFile.isEmpty()) return;
    if (!shell::started(shell::openWithDefault(CurrentFile)))
        warn(this, "Cannot open " + CurrentFile + ".");
}

bool Form1::OpenWithDialog(const QString& path, QWidget* owner) {
    if (path.isEmpty()) return false;
    const QString file = path;
    QWidget* parent = owner;
    // The desktop's own chooser when a portal offers one; ours when it does not or refuses.
    auto ownChooser = [this, file, parent] {
        if (!shell::started(fileops::chooseAndOpen(file, parent)))
            warn(this, "Cannot open " + file + ".");
    };
    if (shell::portalOpenWith(file, ownChooser)) return true;
    if (!QFileInfo(file).isFile()) {
        warn(this, "Cannot run 'Open with...' dialog box.");
        return false;
    }
    ownChooser();
    return true;
}

// ---- the folder ----

void Form1::mnuCurrent_Click() {
    if (!CurrentFolder.isEmpty()) shell::showFolder(CurrentFolder);
}

void Form1::mnuExplore_Click() {
    if (CurrentFolder.isEmpty()) return;
    // Exploring shows the folder with the current file selected, where there is one.
    if (!CurrentFile.isEmpty() && QFileInfo::exists(CurrentFile))
        shell::showItem(CurrentFile);
    else
        shell::showFolder(CurrentFolder);
}

void Form1::mnuFind_Click() {
    if (CurrentFolder.isEmpty()) return;
    if (!shell::started(shell::startFindFiles(CurrentFolder)))
        warn(this, "Cannot find files in this folder.");
}

void Form1::mnuMixer_Click() {
    // Ctrl is asked first, so Ctrl and Shift together open the recording view.
    shell::VolumeView view = shell::VolumeView::Default;
    if (IsKeyDown(Qt::ControlModifier))
        view = shell::VolumeView::Recording;
    else if (IsKeyDown(Qt::ShiftModifier))
        view = shell::VolumeView::Output;
    if (!shell::started(shell::startVolumeControl(view)))
        warn(this, "Cannot start the volume control: no mixer program (such as pavucontrol) is "
                   "installed.");
}

} // namespace zarvi
