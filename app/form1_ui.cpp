// Construction of the main window's menus, toolbars and bands, with their names and texts.
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/coolbar.h"
#include "app/form1.h"
#include "app/imagebutton.h"
#include "catalogue/imagelist2.h"
#include "widgets/position_slider.h"
#include "widgets/toolbar_focus.h"

namespace zarvi {
namespace {

QAction* item(QMenu* menu, const char* name, const char* caption,
              const QKeySequence& shortcut = QKeySequence()) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    return a;
}

QMenu* menu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name) + "_title");
    return m;
}

struct ToolbarButton {
    const char* key; // empty: a separator
    const char* tag;
    const char* tip;
    bool check;
};

const ToolbarButton kToolbar1[] = {
    {"open", "Open", "Open (hold CTRL to Open folders)", false},
    {nullptr, nullptr, nullptr, false},
    {"copyto", "Copy", "Copy to...", false},
    {"moveto", "Move", "Move to...", false},
    {nullptr, nullptr, nullptr, false},
    {"loop", "Loop", "Loop Mode", true},
    {"auto", "Advance", "Auto Advance", true},
    {"autoplay", "Auto", "Auto Play", true},
    {nullptr, nullptr, nullptr, false},
    {"subdir", "SubDirs", "Include SubDirectories", true},
    {"uponelevel", "Parent", "Up one level", false},
    {"refresh", "Refresh", "Refresh", false},
    {"showfolder", "Folder", "Show Folder (hold SHIFT to Explore - CTRL to Find)", false},
    {nullptr, nullptr, nullptr, false},
    {"details", "Details", "File Information", false},
    {nullptr, nullptr, nullptr, false},
    {"mixer", "Mixer", "Volume Control", false},
    {nullptr, nullptr, nullptr, false},
    {"about", "About", "About", false},
    {"web", "Web", "Zarvi on the Web", false},
};

const ToolbarButton kToolbar2[] = {
    {"play", "", "Play/Restart", false},
    {"pause", "", "Pause/Resume", false},
    {"stop", "", "Stop", false},
};

QLabel* label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

void Form1::buildMenus() {
    QMenuBar* bar = menuBar();
    mnuFile = menu(bar, "mnuFile", "&File");
    mnuNew = item(mnuFile, "mnuNew", "&Open...", QKeySequence("Ctrl+O"));
    mnuOpenFolder = item(mnuFile, "mnuOpenFolder", "Open &folder...", QKeySequence("Ctrl+F"));
    mnuFile->addSeparator();
    QAction* recent = item(mnuFile, "MRUfolder", "");
    recent->setVisible(false);
    MRUfolder.push_back(recent);
    mnulinea = mnuFile->addSeparator();
    mnulinea->setObjectName("mnulinea");
    mnulinea->setVisible(false);
    mnuExit = item(mnuFile, "mnuExit", "E&xit");

    mnuEdit = menu(bar, "mnuEdit", "&Edit");
    item(mnuEdit, "mnuUndo", "&Undo", QKeySequence("Ctrl+Z"));
    mnuEdit->addSeparator();
    mnuCopyFile = item(mnuEdit, "mnuCopyFile", "&Copy to...", QKeySequence("Ctrl+C"));
    mnuMove = item(mnuEdit, "mnuMove", "&Move to...", QKeySequence("Ctrl+M"));
    mnuDelete = item(mnuEdit, "mnuDelete", "&Delete\tDel");
    mnuRename = item(mnuEdit, "mnuRename", "&Rename...", QKeySequence("F2"));
    mnuEdit->addSeparator();
    mnuCopy = item(mnuEdit, "mnuCopy", "Copy &Filename");
    // The toolbar's "details" button, for the keyboard.
    mnuDetails = item(mnuEdit, "mnuDetails", "File &Information", QKeySequence("Ctrl+I"));

    mnuPlayback = menu(bar, "mnuPlayback", "&Playback");
    mnuPlay = item(mnuPlayback, "mnuPlay", "&Play\tEnter");
    mnuPause = item(mnuPlayback, "mnuPause", "P&ause\tPause");
    mnuStop = item(mnuPlayback, "mnuStop", "&Stop\tEsc");
    mnuPlayback->addSeparator();
    mnuPrevious = item(mnuPlayback, "mnuPrevious", "P&revious\tShift+Space");
    mnuNext = item(mnuPlayback, "mnuNext", "&Next\tSpace");
    mnuPlayback->addSeparator();
    mnuStartList = item(mnuPlayback, "mnuStartList", "S&tart of list\tHome");
    mnuEndList = item(mnuPlayback, "mnuEndList", "&End of list\tEnd");
    mnuPlayback->addSeparator();
    mnuLoopMode = item(mnuPlayback, "mnuLoopMode", "&Loop mode", QKeySequence("Ctrl+L"));
    mnuAutoAdvance = item(mnuPlayback, "mnuAutoAdvance", "Auto a&dvance", QKeySequence("Ctrl+A"));
    mnuAutoPlay = item(mnuPlayback, "mnuAutoPlay", "Auto p&lay", QKeySequence("Ctrl+P"));
    for (QAction* a : {mnuLoopMode, mnuAutoAdvance, mnuAutoPlay})
        a->setCheckable(true);

    mnuView = menu(bar, "mnuView", "&View");
    mnuCurrent = item(mnuView, "mnuCurrent", "&Show folder", QKeySequence("Ctrl+S"));
    mnuExplore = item(mnuView, "mnuExplore", "&Explore folder", QKeySequence("Ctrl+E"));
    mnuView->addSeparator();
    mnuUpOneLevel = item(mnuView, "mnuUpOneLevel", "&Up one level", QKeySequence("Alt+Backspace"));
    mnuView->addSeparator();
    mnuAggiorna = item(mnuView, "mnuAggiorna", "&Refresh", QKeySequence("F5"));
    // The toolbar's "subdir" check button, for the keyboard; its mark follows the button.
    mnuSubDir = item(mnuView, "mnuSubDir", "Include Sub&Directories", QKeySequence("Ctrl+D"));
    mnuSubDir->setCheckable(true);
    mnuView->addSeparator();
    mnuAlwaysOnTop = item(mnuView, "mnuAlwaysOnTop", "Always on &Top", QKeySequence("Ctrl+T"));
    mnuAlwaysOnTop->setCheckable(true);
    mnuView->addSeparator();
    mnuOptions = item(mnuView, "mnuOptions", "&Preferences...");

    mnuTools = menu(bar, "mnuTools", "&Tools");
    mnuS = mnuTools->addMenu("&Send to");
    mnuS->setObjectName("mnuS");
    QAction* sendTo = item(mnuS, "mnuSt", "");
    sendTo->setVisible(false);
    mnuSt.push_back(sendTo);
    mnul1 = mnuS->addSeparator();
    mnul1->setObjectName("mnul1");
    mnul1->setVisible(false);
    mnuEditSendTo = item(mnuS, "mnuEditSendTo", "&Show Zarvi \"Send to\" folder...");
    mnuTools->addSeparator();
    mnuShellOpen = item(mnuTools, "mnuShellOpen", "&Open");
    mnuOpenWith = item(mnuTools, "mnuOpenWith", "Open &with...", QKeySequence("Ctrl+W"));
    mnuTools->addSeparator();
    mnuFind = item(mnuTools, "mnuFind", "&Find files...");
    mnuTools->addSeparator();
    mnuMixer = item(mnuTools, "mnuMixer", "&Volume Control...");

    mnuHelp = menu(bar, "mnuHelp", "&Help");
    mnuWeb = item(mnuHelp, "mnuWeb", "&Zarvi Web Page (Free Download)");
    mnuHelp->addSeparator();
    mnuAbout = item(mnuHelp, "mnuAbout", "&About...");
}

void Form1::buildBands() {
    CoolBar1 = new CoolBar(this);
    setCentralWidget(CoolBar1);

    Toolbar1 = new QToolBar(CoolBar1);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setFloatable(false);
    Toolbar1->setMovable(false);
    for (const ToolbarButton& b : kToolbar1) {
        if (!b.key) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction* a = Toolbar1->addAction(imageList2Icon(b.key), QString());
        a->setObjectName(QString::fromLatin1(b.key));
        a->setData(QString::fromLatin1(b.tag)); // the label shown while text labels are on
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setCheckable(b.check);
        toolbar1Buttons_.insert(b.key, a);
    }

    auto* folderBox = new QComboBox(CoolBar1);
    cmbFolder = folderBox;
    cmbFolder->setObjectName("cmbFolder");
    cmbFolder->setEditable(true);
    cmbFolder->setInsertPolicy(QComboBox::NoInsert);
    cmbFolder->setIconSize(QSize(16, 16));

    cmbWav = new QComboBox(CoolBar1);
    cmbWav->setObjectName("cmbWav");
    cmbWav->setIconSize(QSize(16, 16));
    cmbWav->setMaxVisibleItems(20);

    Picture1 = new QWidget(CoolBar1);
    Picture1->setObjectName("Picture1");
    ImgPrevious = new ImageButton("previous", Picture1);
    ImgPrevious->setObjectName("ImgPrevious");
    Slider1 = new QSlider(Qt::Horizontal, Picture1);
    Slider1->setObjectName("Slider1");
    Slider1->setToolTip("Files slider");
    ImgNext = new ImageButton("next", Picture1);
    ImgNext->setObjectName("ImgNext");
    lblNum = label(Picture1, "lblNum");
    lblNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    PicPlayer = new QWidget(CoolBar1);
    PicPlayer->setObjectName("PicPlayer");
    Toolbar2 = new QToolBar(PicPlayer);
    Toolbar2->setObjectName("Toolbar2");
    Toolbar2->setIconSize(QSize(16, 16));
    Toolbar2->setMovable(false);
    for (const ToolbarButton& b : kToolbar2) {
        QAction* a = Toolbar2->addAction(imageList2Icon(b.key), QString());
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromLatin1(b.tip));
        toolbar2Buttons_.insert(b.key, a);
    }
    SliderTime = new PositionSlider(Qt::Horizontal, PicPlayer);
    SliderTime->setObjectName("SliderTime");
    SliderTime->setToolTip("Tracker");
    lblPos = label(PicPlayer, "lblPos");
    lblPos->setToolTip("Elapsed Time");

    Picture2 = new QWidget(CoolBar1);
    Picture2->setObjectName("Picture2");
    // The status panel only shows; the keyboard stops at the controls.
    Picture2->setFocusPolicy(Qt::NoFocus);
    lblFormat = label(Picture2, "lblFormat");
    lblLength = label(Picture2, "lblLength");
    lblSize = label(Picture2, "lblSize");
    lblBPS = label(Picture2, "lblBPS");

    // Screen readers read a control's accessible name. The toolbar buttons show pictures
    // only, so they take the words of their tool tips; the image buttons' tool tips change
    // with the list, so they keep a fixed name and the tool tip stays their description.
    for (QToolBar* bar : {Toolbar1, Toolbar2})
        for (QAction* a : bar->actions())
            if (QWidget* button = bar->widgetForAction(a); button && !a->isSeparator())
                button->setAccessibleName(a->toolTip());
    ImgPrevious->setAccessibleName("Previous");
    ImgNext->setAccessibleName("Next");
    for (QSlider* s : {Slider1, SliderTime})
        s->setAccessibleName(s->toolTip());
    // Screen readers on this desktop name a combo box by the label it is the buddy of (its
    // own name is its text); the band captions are painted, so each box has an unseen label.
    for (auto [box, name] : {std::pair{cmbFolder, "Folder"}, {cmbWav, "File"}}) {
        box->setAccessibleName(QString::fromLatin1(name));
        QLabel* buddy = label(CoolBar1, box == cmbFolder ? "lblFolderName" : "lblFileName");
        buddy->setText(QString::fromLatin1(name));
        buddy->setBuddy(box);
        buddy->hide();
    }
    Toolbar1->setAccessibleName("Toolbar");
    Toolbar2->setAccessibleName("Transport");
    // The buttons whose only other way in is a menu item show its key in their tool tips.
    for (const char* key : {"details", "subdir"}) {
        QAction* button = toolbar1Buttons_.value(key);
        const QAction* menuItem = key == QLatin1String("details") ? mnuDetails : mnuSubDir;
        button->setToolTip(button->toolTip() + QStringLiteral(" (") +
                           menuItem->shortcut().toString(QKeySequence::NativeText) + u')');
    }
    // Each toolbar is one stop of the Tab order; the arrow keys move inside it.
    makeKeyboardReachable(Toolbar1);
    makeKeyboardReachable(Toolbar2);

    // Band layout of a fresh start: six rows, one band each.
    CoolBar1->addBand(Toolbar1, QString(), QString(), 1, 22, 290, false);
    CoolBar1->addBand(cmbFolder, "folder", "Folder:", 0, 22, 241, true);
    CoolBar1->addBand(cmbWav, "file", "File:", 0, 22, 241, true);
    CoolBar1->addBand(Picture1, QString(), QString(), 100, 22, 278, true);
    CoolBar1->addBand(PicPlayer, QString(), QString(), 130, 22, 185, true);
    CoolBar1->addBand(Picture2, QString(), QString(), 0, 22, 301, true);

    // About ten tick marks whatever the range, so that long lists and long files stay legible.
    for (QSlider* s : {Slider1, SliderTime}) {
        s->setTickInterval(std::max(1, (s->maximum() - s->minimum()) / 10));
        connect(s, &QSlider::rangeChanged, s,
                [s](int min, int max) { s->setTickInterval(std::max(1, (max - min) / 10)); });
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(50);
}

} // namespace zarvi
