#pragma once
// Shared set-up of the main-window tests: a private settings folder, recorded message boxes,
// and the window's widgets found by their names, as a user finds them by their captions.

#include <QAction>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSlider>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include "app/coolbar.h"
#include "app/eventhook.h"
#include "app/form1.h"
#include "app/imagebutton.h"
#include "app/messages.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"
#include "playback/frmimage.h"
#include <fcntl.h>
#include <unistd.h>

namespace zarvi::testing {

// 8-bit 8 kHz silence as a wave file; a tenth of a second is the smallest file every device
// plays.
inline QByteArray silentWave(int milliseconds = 100) {
    const quint32 rate = 8000, samples = rate * quint32(milliseconds) / 1000;
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << rate << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << samples;
    wave.append(QByteArray(int(samples), char(0x80)));
    return wave;
}

// How far the window's open device has played, in milliseconds; -1 when it cannot tell.
inline int playedMs() {
    QString position, mode;
    if (mci::send("status dede position", &position, 12) != 0 ||
        mci::send("status dede mode", &mode, 20) != 0 || mode == "not ready")
        return -1;
    return position.toInt();
}

// The child of `window` named `name`; a missing one ends the test run, naming it.
template <typename T> T* child(const QObject& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found) qFatal("the window has no %s", qPrintable(name));
    return found;
}

// A menu item or toolbar button by its objectName (the toolbar buttons by their keys).
inline QAction* action(const QObject& window, const QString& name) {
    return child<QAction>(window, name);
}

// A Toolbar1 check button ("loop", "auto", "autoplay", "subdir").
inline bool pressed(const QObject& window, const QString& key) {
    return action(window, key)->isChecked();
}
inline void press(const QObject& window, const QString& key, bool down) {
    action(window, key)->setChecked(down);
}

// The items of one menu that share a name, in menu order (the recent folders).
inline QList<QAction*> menuItems(const QObject& window, const QString& menu, const QString& name) {
    QList<QAction*> items;
    for (QAction* a : child<QMenu>(window, menu)->actions())
        if (a->objectName() == name) items << a;
    return items;
}

// The named widgets of the main window.
struct Named {
    explicit Named(const QObject& w)
        : CoolBar1(child<CoolBar>(w, "CoolBar1")), Toolbar1(child<QToolBar>(w, "Toolbar1")),
          Toolbar2(child<QToolBar>(w, "Toolbar2")), cmbFolder(child<QComboBox>(w, "cmbFolder")),
          cmbWav(child<QComboBox>(w, "cmbWav")), Picture1(child<QWidget>(w, "Picture1")),
          Slider1(child<QSlider>(w, "Slider1")), ImgPrevious(child<ImageButton>(w, "ImgPrevious")),
          ImgNext(child<ImageButton>(w, "ImgNext")), lblNum(child<QLabel>(w, "lblNum")),
          PicPlayer(child<QWidget>(w, "PicPlayer")), SliderTime(child<QSlider>(w, "SliderTime")),
          lblPos(child<QLabel>(w, "lblPos")), Picture2(child<QWidget>(w, "Picture2")),
          lblFormat(child<QLabel>(w, "lblFormat")), lblLength(child<QLabel>(w, "lblLength")),
          lblSize(child<QLabel>(w, "lblSize")), lblBPS(child<QLabel>(w, "lblBPS")),
          Timer1(child<QTimer>(w, "Timer1")), frmImage(child<FrmImage>(w, "frmImage")),
          mnuFile(child<QMenu>(w, "mnuFile")), mnuPlayback(child<QMenu>(w, "mnuPlayback")),
          mnuNext(action(w, "mnuNext")), mnulinea(action(w, "mnulinea")),
          mnuAlwaysOnTop(action(w, "mnuAlwaysOnTop")) {}
    CoolBar* CoolBar1;
    QToolBar *Toolbar1, *Toolbar2;
    QComboBox *cmbFolder, *cmbWav;
    QWidget* Picture1;
    QSlider* Slider1;
    ImageButton *ImgPrevious, *ImgNext;
    QLabel* lblNum;
    QWidget* PicPlayer;
    QSlider* SliderTime;
    QLabel* lblPos;
    QWidget* Picture2;
    QLabel *lblFormat, *lblLength, *lblSize, *lblBPS;
    QTimer* Timer1;
    FrmImage* frmImage;
    QMenu *mnuFile, *mnuPlayback;
    QAction *mnuNext, *mnulinea, *mnuAlwaysOnTop;
};
inline Named named(const QObject& window) {
    return Named(window);
}

// Lists `folder` as the folder box or a hand-over would, without playing.
// Shows the window and runs its start-up as the program's entry does: the extensions built and
// the start-up action done.
inline void startWindow(Form1& w) {
    w.show();
    w.Inizializzazione();
}

inline void listFolder(Form1& w, const QString& folder) {
    w.context()->setCurrentFolder(folder);
    w.Lista();
}

// One tick of the position timer, as the timer gives it.
inline void tick(const Form1& w) {
    QMetaObject::invokeMethod(named(w).Timer1, "timeout");
}

// The folder box's drop-down: a left press on the box, its list closed again.
inline void dropDownFolderBox(const Form1& w) {
    QComboBox* box = named(w).cmbFolder;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &release);
    box->hidePopup();
}

// Text dropped on the folder box's edit field. Without a drag in progress the toolkit
// delivers no drop, so the field's handlers get it as the toolkit would give it.
inline void dropOnFolderBox(const Form1& w, const QString& text) {
    QLineEdit* edit = named(w).cmbFolder->lineEdit();
    QMimeData data;
    data.setText(text);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    for (QObject* o : edit->children())
        if (auto* hook = dynamic_cast<EventHook*>(o);
            hook && static_cast<QObject*>(hook)->eventFilter(edit, &drop))
            break;
}

struct Messages {
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    Messages() {
        setMessageSink([this](QMessageBox::Icon icon, const QString& text) {
            icons << icon;
            texts << text;
        });
    }
    ~Messages() { setMessageSink(nullptr); }
};

// Points the settings store at a new, empty folder for the test's lifetime.
struct FreshSettings {
    QTemporaryDir dir;
    FreshSettings() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    QString file() const { return settings::settingsFilePath(); }
    // The keys of one section as the file holds them, in file order.
    QStringList keys(const QString& section) const {
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList result;
        bool inside = false;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith('['))
                inside = line == "[" + section + "]";
            else if (inside && line.contains('='))
                result << line.section('=', 0, 0).trimmed();
        }
        return result;
    }
};

// A tenth of a second of silence as a mono 16-bit 8 kHz wave, at the path given by its bytes
// (which need not be UTF-8).
inline bool writeSilentWave(const QByteArray& path) {
    QFile f(QString::fromLatin1(path)); // only for its device; opened by descriptor below
    const int fd = ::open(path.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0 || !f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return false;
    const quint32 samples = 800, bytes = samples * 2;
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    QByteArray wave = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16);
    wave += QByteArray("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000);
    wave += QByteArray("\x02\x00\x10\x00", 4) + "data" + le32(bytes) + QByteArray(bytes, 0);
    return f.write(wave) == wave.size();
}

} // namespace zarvi::testing
