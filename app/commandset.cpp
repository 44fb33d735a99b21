#include "app/commandset.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

#include "app/form1.h"
#include "app/imagebutton.h"

namespace zarvi {
namespace {
constexpr const char* kUnbuilt = "zarviUnbuilt";

void setEnabled(QObject* o, bool enable) {
    if (auto* a = qobject_cast<QAction*>(o))
        a->setEnabled(enable);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setEnabled(enable);
}
} // namespace

QVector<QObject*> fileCommands(Form1& f) {
    QVector<QObject*> set{f.cmbWav, f.toolbarButton("copyto"), f.toolbarButton("moveto"),
                          f.toolbarButton("details")};
    for (const char* key : {"play", "pause", "stop"})
        set << f.transportButton(key);
    set << f.ImgPrevious << f.ImgNext << f.mnuCopyFile << f.mnuMove << f.mnuDelete << f.mnuRename
        << f.mnuCopy << f.mnuOpenWith << f.mnuShellOpen << f.mnuPlay << f.mnuPause << f.mnuStop
        << f.mnuPrevious << f.mnuNext << f.mnuStartList << f.mnuEndList;
    return set;
}

bool isUnbuilt(const QObject* command) {
    return command && command->property(kUnbuilt).toBool();
}

void setCommandEnabled(QObject* command, bool enable) {
    if (command) setEnabled(command, enable && !isUnbuilt(command));
}

void markUnbuiltCommands(Form1& f) {
    // Send To, launchers, preferences and the about box.
    const QVector<QObject*> unbuilt{f.mnuCurrent,
                                    f.mnuExplore,
                                    f.mnuOptions,
                                    f.mnuS->menuAction(),
                                    f.mnuShellOpen,
                                    f.mnuOpenWith,
                                    f.mnuFind,
                                    f.mnuMixer,
                                    f.mnuWeb,
                                    f.mnuAbout,
                                    f.toolbarButton("showfolder"),
                                    f.toolbarButton("mixer"),
                                    f.toolbarButton("about"),
                                    f.toolbarButton("web")};
    for (QObject* o : unbuilt) {
        o->setProperty(kUnbuilt, true);
        setEnabled(o, false);
    }
}

} // namespace zarvi
