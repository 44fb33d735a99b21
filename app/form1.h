#pragma once
// The main window: a compact bar of six bands under a menu bar. It holds the browsing state
// and the named widgets; each group of its procedures lives in a form1_<topic>.cpp file.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QToolBar;
class QWidget;

namespace zarvi {

class CoolBar;
class ImageButton;
class FrmImage;
class FileListModel;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(const QString& commandLine, QWidget* parent = nullptr);
    ~Form1() override;

    // ---- start-up and shutdown (form1_startup.cpp) ----
    void Form_Load();
    void Inizializzazione();
    void NewFileOrFolder(const QString& Comando);
    void mnuNew_Click();
    void mnuExit_Click();
    void Form_Unload();
    // The shutdown writes happen once, whichever way the program ends.
    bool hasUnloaded() const { return unloaded_; }

    // ---- browsing state ----
    QString CurrentFolder;
    QStringList FileList{QString()}; // never empty; a first element "" means no files
    int CurrentIndex = 0;
    QStringList ExtensionList;
    QStringList SendToList;
    QString CurrentFile;
    bool RolledUp = false;

    // ---- commands, menus, toolbars, keys (form1_commands.cpp) ----
    void Abilita(bool enable);
    void TastoGiu(int CodiceTasto, int Shiftato);
    void Form_KeyPress(int character);
    void mnuAlwaysOnTop_Click();
    bool focusOnFolderBox() const;
    QAction* toolbarButton(const QString& key) const { return toolbar1Buttons_.value(key); }
    QAction* transportButton(const QString& key) const { return toolbar2Buttons_.value(key); }
    bool isPressed(const QString& key) const; // a Toolbar1 check button
    void setPressed(const QString& key, bool pressed);
    int ToolbarShift =
        0; // modifier bits at the last left release over Toolbar1: 1 Shift, 2 Ctrl, 4 Alt

    // ---- window layout (form1_layout.cpp) ----
    void Form_Resize();
    void SliderSize(bool Small);
    void Labels(bool Show);
    void applyAppearance(); // band borders, flat buttons, labels, small sliders
    void restoreBandLayout();
    void storeBandLayout();
    void RollUp(); // toggles RolledUp
    void fitHeightToBands();

    // ---- media types (form1_open.cpp) ----
    void GetExtensions();
    void Apri();

    // ---- folder scan, chooser, navigation, recent folders (catalogue glue) ----
    void Lista();
    void Aggiorna();
    void NextFile();
    void PreviousFile();
    void Zompa(int numero);
    void mnuStartList_Click();
    void mnuEndList_Click();
    void cmbWav_Click();
    void mnuOpenFolder_Click();
    void mnuUpOneLevel_Click();
    void MRUsalva();
    void MRUAggiornaMenu();
    void MRUfolder_Click(int index);
    int lastPosition() const { return int(FileList.size()) - 1; }
    bool listIsEmpty() const { return FileList.isEmpty() || FileList.first().isEmpty(); }

    // ---- playback glue ----
    void Suona();
    QString SuonoDir() const;
    void MCIopen();
    int MCItrytoOpen();
    void MCIclose();
    void ResetAll();
    void mnuPlay_Click();
    void MCIplay();
    void MCIpause();
    void MCIstop();
    void EndOfStream();
    void LoopMode();
    void AutoAdvance();
    void mnuAutoPlay_Click();
    void ShowImage();
    void Timer1_Timer();
    // A second start's hand-over: raises the window and opens `commandLine` (when not empty)
    // once the listing in progress, if any, is over; several are opened in their order.
    void takeHandOver(const QString& commandLine);

    // ---- named widgets ----
    QMenu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuPlayback = nullptr, *mnuView = nullptr,
          *mnuTools = nullptr, *mnuHelp = nullptr, *mnuS = nullptr;
    QAction *mnuNew = nullptr, *mnuOpenFolder = nullptr, *mnulinea = nullptr, *mnuExit = nullptr;
    QVector<QAction*> MRUfolder; // index 0 exists from the start, hidden
    QAction *mnuCopyFile = nullptr, *mnuMove = nullptr, *mnuDelete = nullptr, *mnuRename = nullptr,
            *mnuCopy = nullptr;
    QAction *mnuPlay = nullptr, *mnuPause = nullptr, *mnuStop = nullptr, *mnuPrevious = nullptr,
            *mnuNext = nullptr, *mnuStartList = nullptr, *mnuEndList = nullptr,
            *mnuLoopMode = nullptr, *mnuAutoAdvance = nullptr, *mnuAutoPlay = nullptr;
    QAction *mnuCurrent = nullptr, *mnuExplore = nullptr, *mnuUpOneLevel = nullptr,
            *mnuAggiorna = nullptr, *mnuAlwaysOnTop = nullptr, *mnuOptions = nullptr;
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
    FrmImage* frmImage = nullptr;
    FileListModel* fileListModel = nullptr;

    // ---- catalogue glue state ----
    QString LastChosenFolder;
    QString LastNextTip;
    QString LastPreviousTip;
    void cmbFolder_DropDown();                       // before the folder box's list opens
    void cmbFolder_Click();                          // an item chosen, or a key released
    void cmbFolder_OLEDragDrop(const QString& text); // text dropped on the folder box
    void CercaSubDirAPI();
    void ScanSubDir();

    // ---- playback glue state ----
    int ImageTicks = 0;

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
    // Widget construction (form1_ui.cpp) and the wiring of each group of procedures.
    void buildMenus();
    void buildBands();
    void connectCommands();  // form1_commands.cpp
    void connectLayout();    // form1_layout.cpp
    void connectCatalogue(); // catalogue glue
    void connectPlayback();  // playback glue
    void SnapToEdges();
    bool handlePlaybackEvent(QEvent* e); // notify messages, hand-over wake-up (playback glue)

    void layoutPanels();

    // While a listing runs (it lets events through to draw itself), hand-overs wait.
    class BusyScope {
    public:
        explicit BusyScope(Form1& w);
        ~BusyScope();

    private:
        Form1& w_;
    };
    void openHandOvers();
    QStringList pendingHandOvers_;
    int busy_ = 0;

    QString commandLine_;
    bool unloaded_ = false;
    bool smallSliders_ = false;
    // A key is mapped once, at its first receiver, not again as it bubbles up to the parents.
    const QEvent* lastKeyEvent_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
    bool initialised_ = false;
    QHash<QString, QAction*> toolbar1Buttons_;
    QHash<QString, QAction*> toolbar2Buttons_;
};

} // namespace zarvi
