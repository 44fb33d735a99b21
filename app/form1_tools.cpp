// The Tools menu and the folder commands: Send To, open with the associated program, the Open
// With chooser, show and explore the folder, find files, and the volume control.
#include <QDir>
#include <QMenu>

#include "app/features.h"
#include "app/form1.h"
#include "app/keymap.h"
#include "app/messages.h"
#include "fileops/openwithdialog.h"
#include "fileops/sendto.h"
#include "platform/shell/file_facts.h"
#include "platform/shell/file_manager.h"
#include "platform/shell/helper_programs.h"
#include "platform/shell/launch.h"

namespace zarvi {
namespace {

// A launcher's name may hold "&", which a menu caption would take for an access key.
QString menuText(QString caption) {
    return caption.replace('&', "&&");
}

// The Tools menu's procedures; lives as long as the window, which owns it.
class Tools : public QObject {
public:
    explicit Tools(Form1& form)
        : QObject(&form), form_(form), context_(*form.context()),
          mnuTools_(form.findChild<QMenu*>("mnuTools")), mnuS_(form.findChild<QMenu*>("mnuS")),
          mnul1_(form.findChild<QAction*>("mnul1")),
          mnuShellOpen_(form.findChild<QAction*>("mnuShellOpen")) {
        mnuSt_ << form.findChild<QAction*>("mnuSt");
    }

    void install() {
        CommandRegistry& c = form_.commands();
        connect(mnuTools_, &QMenu::aboutToShow, this, [this] { mnuTools_Click(); });
        connect(mnuS_, &QMenu::aboutToShow, this, [this] { mnuS_Click(); });
        // The targets are connected one by one as they are made.
        c.registerCommand("mnuSt", {});
        connect(mnuSt_.first(), &QAction::triggered, this, [this] { mnuSt_Click(0); });
        c.registerCommand("mnuEditSendTo", [this] { mnuEditSendTo_Click(); });
        c.registerCommand("mnuShellOpen", [this] { mnuShellOpen_Click(); });
        c.registerCommand("mnuOpenWith",
                          [this] { OpenWithDialog(context_.CurrentFile(), &form_); });
        c.registerCommand("mnuCurrent", [this] { mnuCurrent_Click(); });
        c.registerCommand("mnuExplore", [this] { mnuExplore_Click(); });
        c.registerCommand("mnuFind", [this] { mnuFind_Click(); });
        c.registerCommand("mnuMixer", [this] { mnuMixer_Click(); });
        c.registerCommand("mixer", [this] { mnuMixer_Click(); });
        // Shift explores, Ctrl finds, a plain click shows the folder.
        c.registerCommand("showfolder", [this] {
            if (IsKeyDown(Qt::ShiftModifier))
                mnuExplore_Click();
            else if (IsKeyDown(Qt::ControlModifier))
                mnuFind_Click();
            else
                mnuCurrent_Click();
        });
    }

    // ---- Send To ----

    // Built once a run, at the first opening with a listed folder; a build that found nothing
    // is tried again at the next opening.
    void buildSendToOnce() {
        if (mnuSt_.size() != 1 || context_.listIsEmpty()) return;
        QDir().mkpath(fileops::ownSendToFolder());
        SendTo();
    }

    void mnuS_Click() { buildSendToOnce(); }

    void SendTo() {
        const fileops::SendToMenu menu =
            fileops::buildSendToMenu(fileops::ownSendToFolder(), fileops::userSendToFolder());
        context_.setSendToList(menu.list);
        QAction* first = mnuSt_.first();
        first->setVisible(menu.showFirst);
        first->setText(menu.showFirst ? menuText(menu.captions.first()) : QString());
        for (int i = 1; i < menu.list.size(); ++i) {
            auto* item = new QAction(mnuS_);
            item->setObjectName("mnuSt");
            if (menu.captions.at(i) == "-") {
                // A separator item between the two groups; a caption would be drawn beside its
                // line.
                item->setSeparator(true);
            } else {
                item->setText(menuText(menu.captions.at(i)));
                connect(item, &QAction::triggered, this, [this, i] { mnuSt_Click(i); });
            }
            mnuS_->insertAction(mnul1_, item);
            mnuSt_.push_back(item);
            form_.commands().adopt(item);
        }
        mnul1_->setVisible(menu.showSeparator);
    }

    void mnuSt_Click(int Index) {
        const QString& file = context_.CurrentFile();
        const QStringList& targets = context_.SendToList();
        if (file.isEmpty() || Index < 0 || Index >= targets.size()) return;
        const QString launcher = targets.at(Index);
        if (!fileops::isLauncher(launcher)) return;
        // The file is always one argument, whatever blanks or quotes it holds.
        if (!shell::started(shell::launchDesktopFile(launcher, file)))
            warn(&form_, "Send to " + fileops::sendToCaption(launcher) + " operation failed.");
    }

    void mnuEditSendTo_Click() {
        const QString folder = fileops::ownSendToFolder();
        QDir().mkpath(folder);
        shell::showFolder(folder);
    }

    // ---- open with ----

    void mnuTools_Click() {
        const QString& file = context_.CurrentFile();
        if (file.isEmpty()) {
            mnuShellOpen_->setText("&Open with");
            mnuShellOpen_->setEnabled(false);
        } else {
            const QString program = shell::defaultProgramName(file);
            // Without an associated program there is nothing to open it with; "Open with..."
            // below lets the user choose one.
            mnuShellOpen_->setText(program.isEmpty()
                                       ? QString("&Open with (no program for this type)")
                                       : "&Open with " + menuText(program));
            mnuShellOpen_->setEnabled(!program.isEmpty());
        }
        buildSendToOnce();
    }

    void mnuShellOpen_Click() {
        const QString file = context_.CurrentFile();
        if (file.isEmpty()) return;
        if (!shell::started(shell::openWithDefault(file)))
            warn(&form_, "Cannot open " + file + ".");
    }

    // ---- the folder ----

    void mnuCurrent_Click() {
        if (!context_.CurrentFolder().isEmpty()) shell::showFolder(context_.CurrentFolder());
    }

    void mnuExplore_Click() {
        if (context_.CurrentFolder().isEmpty()) return;
        // Exploring shows the folder with the current file selected, where there is one.
        const QString& file = context_.CurrentFile();
        if (!file.isEmpty() && shell::fileFacts(file).exists)
            shell::showItem(file);
        else
            shell::showFolder(context_.CurrentFolder());
    }

    void mnuFind_Click() {
        if (context_.CurrentFolder().isEmpty()) return;
        if (!shell::started(shell::startFindFiles(context_.CurrentFolder())))
            warn(&form_, "Cannot find files in this folder.");
    }

    void mnuMixer_Click() {
        // Ctrl is asked first, so Ctrl and Shift together open the recording view.
        shell::VolumeView view = shell::VolumeView::Default;
        if (IsKeyDown(Qt::ControlModifier))
            view = shell::VolumeView::Recording;
        else if (IsKeyDown(Qt::ShiftModifier))
            view = shell::VolumeView::Output;
        if (!shell::started(shell::startVolumeControl(view)))
            warn(&form_, "Cannot start the volume control: no mixer program (such as "
                         "pavucontrol) is installed.");
    }

private:
    Form1& form_;
    BrowsingContext& context_;
    QMenu* mnuTools_;
    QMenu* mnuS_;
    QAction* mnul1_;
    QAction* mnuShellOpen_;
    QVector<QAction*> mnuSt_; // Send To items, index for index with SendToList
};

} // namespace

bool OpenWithDialog(const QString& path, QWidget* owner) {
    if (path.isEmpty()) return false;
    const QString file = path;
    // The desktop's own chooser when a portal offers one; ours when it does not or refuses.
    auto ownChooser = [file, owner] {
        if (!shell::started(fileops::chooseAndOpen(file, owner)))
            warn(owner, "Cannot open " + file + ".");
    };
    if (shell::portalOpenWith(file, ownChooser)) return true;
    const shell::FileFacts facts = shell::fileFacts(file); // by the name's own bytes
    if (!facts.exists || facts.isDir) {
        warn(owner, "Cannot run 'Open with...' dialog box.");
        return false;
    }
    ownChooser();
    return true;
}

void installTools(Form1& form) {
    (new Tools(form))->install();
}

} // namespace zarvi
