#pragma once
// The main window: a compact bar of six bands under a menu bar. Its public part is what other
// windows and services call: the procedures below, the browsing context they read and listen
// to, and the command registry a feature hooks its commands into (see ARCHITECTURE.md). The
// widgets are its own; each group of procedures lives in a form1_<topic>.cpp file.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <optional>

#include "app/browsingcontext.h"
#include "app/commandregistry.h"
#include "catalogue/locationnames.h"
#include "playback/position_estimate.h"

class QAction;
class QIcon;
class QComboBox;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QToolBar;
class QWidget;

namespace zarvi {

namespace settings {
class SectionEditor;
}

class CoolBar;
class ImageButton;
class FrmImage;
class FileListModel;

namespace tags {
class TagWorker;
}

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(const QString& commandLine, QWidget* parent = nullptr);
    ~Form1() override;

    // What is browsed and played; read it and listen to it, change it through the procedures.
    BrowsingContext* context() const { return context_; }
    // Where a feature registers the handlers of its menu items and buttons.
    CommandRegistry& commands() const { return *commands_; }

    // ---- start-up and shutdown (form1_startup.cpp) ----
    void Inizializzazione();
    void NewFileOrFolder(const QString& Comando); // the one way in for a path to open
    void mnuNew_Click();                          // the open-files dialog
    void mnuOpenFolder_Click();                   // the folder picker
    void mnuExit_Click();
    void Form_Unload();
    // The shutdown writes happen once, whichever way the program ends.
    bool hasUnloaded() const { return unloaded_; }
    // A second start's hand-over: raises the window and opens `commandLine` (when not empty)
    // once start-up and any procedure that yields are over; several open in their order.
    void takeHandOver(const QString& commandLine);

    // ---- commands (form1_commands.cpp) ----
    void Abilita(bool enable); // the commands that need a current file
    void mnuAlwaysOnTop_Click();
    bool alwaysOnTop() const; // the check mark of "Always on Top"

    // ---- window layout (form1_layout.cpp) ----
    void SliderSize(bool Small);
    void Labels(bool Show);
    void FlatButtons(bool Flat); // flat or raised toolbar buttons; band 1 follows the toolbar
    void BandBorders(bool Show);
    void applyAppearance(); // band borders, flat buttons, labels, small sliders
    void RollUp();          // toggles the rolled-up state
    bool rolledUp() const { return RolledUp; }

    // ---- listing and moving through the list ----
    void GetExtensions();
    void Lista();
    // Ends a listing under way at once; it then lists nothing. No-op when none runs.
    void cancelListing();
    void Aggiorna();
    void NextFile();
    void PreviousFile();
    void Zompa(int numero);
    void mnuStartList_Click();
    void mnuEndList_Click();
    void mnuUpOneLevel_Click();

    // ---- playing ----
    void Suona();
    QString SuonoDir() const;
    void MCIclose();
    void mnuPlay_Click(); // from the start
    void MCIplay();
    void MCIpause(); // pause, or resume when paused
    void MCIstop();
    void LoopMode();    // toggles loop mode; auto advance goes off
    void AutoAdvance(); // toggles auto advance; loop mode goes off
    void mnuAutoPlay_Click();
    // The current file's tags are read in the background (context()->currentTags()); this
    // waits at most `waitMs` for them while they are being read.
    void awaitCurrentTags(int waitMs);

    // ---- position and seeking, for a remote controller (form1_position.cpp) ----
    qint64 positionMs() const;        // the device's position; 0 with none open
    qint64 lengthMs() const;          // the current file's length; 0 when unknown or none
    bool canSeek() const;             // the position slider takes a seek now
    void seekTo(qint64 milliseconds); // as a release of the position slider at that place

    // True when a procedure is yielding or a modal box or dialog runs its own loop: `later`
    // then runs once that is over, and the caller returns. Commands from outside the window
    // (a hand-over, a remote controller) wait through it.
    bool deferWhileYielding(const std::function<void()>& later);

Q_SIGNALS:
    void seeked(qint64 milliseconds); // after each seek, the user's or a remote one

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // ---- construction (form1_ui.cpp) and the wiring of each group of procedures ----
    void buildMenus();
    void buildBands();
    void connectCommands();  // form1_commands.cpp
    void connectLayout();    // form1_layout.cpp
    void connectCatalogue(); // form1_navigation.cpp
    void connectFolderBox(); // form1_folderbox.cpp
    void connectPlayback();  // form1_hooks.cpp
    void connectPosition();  // form1_position.cpp
    void connectTags();      // form1_tags.cpp
    void connectResume();    // form1_resume.cpp
    void installFeatures();  // form1.cpp: the features of app/features.h

    // ---- start-up ----
    void Form_Load();
    void waitUntilExposed(); // until the window manager has framed the shown window

    // ---- resume where I left off (form1_resume.cpp) ----
    struct ResumePoint {
        QString file; // empty: no current file
        qint64 ms = 0;
    };
    ResumePoint resumePoint() const; // the current file and its place, read from the device
    static void writeResumePoint(settings::SectionEditor& options, const ResumePoint& point);
    void storeResumePoint();       // when resuming is the start-up choice
    bool resumeAtShutdown() const; // whether the shutdown stores the resume point
    void resumeLastSession();      // the start-up choice "3"
    void Apri();

    // ---- keys, buttons ----
    void TastoGiu(int CodiceTasto, int Shiftato);
    void Form_KeyPress(int character);
    bool focusOnFolderBox() const;
    bool focusOnButton() const;
    QAction* toolbarButton(const QString& key) const { return toolbar1Buttons_.value(key); }
    QAction* transportButton(const QString& key) const { return toolbar2Buttons_.value(key); }
    bool isPressed(const QString& key) const; // a Toolbar1 check button
    void setPressed(const QString& key, bool pressed);
    void syncModes(); // the context's play modes follow the buttons

    // ---- layout ----
    void Form_Resize();
    void restoreBandLayout();
    void storeBandLayout(settings::SectionEditor& options); // the "Options" section being written
    void fitHeightToBands();
    void layoutPanels();
    void SnapToEdges();

    // ---- folder box and recent folders ----
    void cmbWav_Click();
    void cmbFolder_DropDown(); // before the folder box's list opens
    void cmbFolder_Click();    // an item chosen, or a key released
    // Enter in the folder box: opens the folder its text names when that is not the folder
    // listed now, and tells whether it did (otherwise Enter plays, as everywhere else).
    bool cmbFolder_Enter();
    void cmbFolder_OLEDragDrop(const QString& text); // text dropped on the folder box
    // An item of the folder box: its text the folder's readable name, its data the folder.
    void addFolderBoxItem(const QIcon& icon, const QString& path);
    // The folder the box's text names: its item's when the text is an item's, else the text.
    QString folderBoxPath(const QString& text) const;
    void CercaSubDirAPI();
    void ScanSubDir();
    void MRUsalva();
    void MRUAggiornaMenu();
    void MRUfolder_Click(int index);

    // ---- the device ----
    void MCIopen();
    int MCItrytoOpen();
    void ResetAll();
    void EndOfStream();
    void ShowImage();
    void showImageAdvance(); // the transport of a shown picture: playing while it advances
    void unableToLoadPicture(const QString& path, const QString& error);
    void Timer1_Timer();
    void startTimer1(); // the first tick in 50 ms, as the spacing of the image delay
    void tickSoon();
    int msUntilShownChange(long long pos, long long shown, bool countingDown) const;
    bool smartLoopNow() const;
    // Tells the device which file plays after this one, so that its sound follows at once.
    void cueFollowing();
    std::optional<int> nextPosition() const; // where NextFile goes, if anywhere
    bool handlePlaybackEvent(QEvent* e);     // notify messages
    void showFileBoxTip();                   // the file's facts and, once read, its tags

    // ---- nested event rounds (form1_hooks.cpp) ----
    // Lets pending events run inside a procedure; while it does, the procedures that start a
    // listing or a play from outside input wait (see deferWhileYielding).
    void yieldToEvents(bool withInput);
    void cancelPendingAdvance() { ++advanceTicket_; }
    // One round of events while a listing reads folders (see ListingInput).
    void yieldDuringListing();

    // ---- browsing state, read through the context ----
    const QString& CurrentFolder() const { return context_->CurrentFolder(); }
    const catalogue::PathList& FileList() const { return context_->FileList(); }
    int CurrentIndex() const { return context_->CurrentIndex(); }
    const QString& CurrentFile() const { return context_->CurrentFile(); }
    const QStringList& ExtensionList() const { return context_->ExtensionList(); }
    int lastPosition() const { return context_->lastPosition(); }
    bool listIsEmpty() const { return context_->listIsEmpty(); }

    BrowsingContext* context_ = nullptr;
    CommandRegistry* commands_ = nullptr;
    bool RolledUp = false;
    int ToolbarShift = 0; // modifier bits at the last left release over Toolbar1: 1 Shift,
                          // 2 Ctrl, 4 Alt
    QString LastChosenFolder;
    QString LastNextTip;
    QString LastPreviousTip;
    int ImageTicks = 0;

    // ---- named widgets ----
    QMenu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuPlayback = nullptr, *mnuView = nullptr,
          *mnuTools = nullptr, *mnuHelp = nullptr, *mnuS = nullptr;
    QAction *mnuNew = nullptr, *mnuOpenFolder = nullptr, *mnulinea = nullptr, *mnuExit = nullptr;
    QVector<QAction*> MRUfolder; // index 0 exists from the start, hidden
    QAction *mnuCopyFile = nullptr, *mnuMove = nullptr, *mnuDelete = nullptr, *mnuRename = nullptr,
            *mnuCopy = nullptr, *mnuDetails = nullptr;
    QAction *mnuPlay = nullptr, *mnuPause = nullptr, *mnuStop = nullptr, *mnuPrevious = nullptr,
            *mnuNext = nullptr, *mnuStartList = nullptr, *mnuEndList = nullptr,
            *mnuLoopMode = nullptr, *mnuAutoAdvance = nullptr, *mnuAutoPlay = nullptr;
    QAction *mnuCurrent = nullptr, *mnuExplore = nullptr, *mnuUpOneLevel = nullptr,
            *mnuAggiorna = nullptr, *mnuSubDir = nullptr, *mnuAlwaysOnTop = nullptr,
            *mnuOptions = nullptr;
    QVector<QAction*> mnuSt; // Send To items, index 0 exists from the start, hidden
    QAction *mnul1 = nullptr, *mnuEditSendTo = nullptr, *mnuShellOpen = nullptr,
            *mnuOpenWith = nullptr, *mnuFind = nullptr, *mnuMixer = nullptr;
    QAction *mnuWeb = nullptr, *mnuAbout = nullptr;

    CoolBar* CoolBar1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QComboBox* cmbFolder = nullptr;
    QComboBox* cmbWav = nullptr;
    QWidget* Picture1 = nullptr;
    QSlider* Slider1 = nullptr;
    ImageButton* ImgPrevious = nullptr;
    ImageButton* ImgNext = nullptr;
    QLabel* lblNum = nullptr;
    QWidget* PicPlayer = nullptr;
    QSlider* SliderTime = nullptr;
    QLabel* lblPos = nullptr;
    QWidget* Picture2 = nullptr;
    QLabel *lblFormat = nullptr, *lblLength = nullptr, *lblSize = nullptr, *lblBPS = nullptr;
    QTimer* Timer1 = nullptr;
    playback::PositionEstimate position_; // what Timer1 shows between reads of the device
    FrmImage* frmImage = nullptr;
    FileListModel* fileListModel = nullptr;
    tags::TagWorker* tagWorker_ = nullptr;
    QTimer* resumeTimer_ = nullptr; // stores the resume point while a file plays
    bool holdAutoPlay_ = false;     // the file being opened waits for its resume point
    QString fileBoxFactsTip_;       // the file box's tool tip before the tags

    QString commandLine_;
    bool unloaded_ = false;
    bool smallSliders_ = false;
    // A key is mapped once, at its first receiver, not again as it bubbles up to the parents.
    const QEvent* lastKeyEvent_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
    bool initialised_ = false;
    // Network locations (form1_location.cpp): mounts one, then opens it (or runs `opened`);
    // only the newest request goes on when it is answered.
    void openLocation(const QString& uri, std::function<void()> opened = {});
    int locationRequest_ = 0;
    // The location opened last (its URI as given, its local folder and its mount's): the
    // folder box, the title and the recent folders name the folders of its mount by URI.
    catalogue::LocationRoot location_;
    QString shownFolder(const QString& folder) const;
    void noteLocation(const QString& uri, const QString& local);
    bool focusWaitsForList_ = false; // start-up put the focus on the folder box for lack of a list
    int yielding_ = 0;               // depth of yieldToEvents
    std::atomic<bool>* listingCancel_ = nullptr; // the listing under way, if any
    quint64 advanceTicket_ = 0; // a deferred move on runs only while this is unchanged
    void openHandOvers();
    QStringList pendingHandOvers_; // hand-overs not opened yet, oldest first
    QHash<QString, QAction*> toolbar1Buttons_;
    QHash<QString, QAction*> toolbar2Buttons_;
};

} // namespace zarvi
