// The folder chooser: the folder box with its drives, the current folder and its sub-folders,
// typed and dropped paths; the folder picker; and "Up one level".
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>

#include "app/drivepictures.h"
#include "app/eventhook.h"
#include "app/form1.h"
#include "catalogue/folderpath.h"
#include "catalogue/folderscan.h"
#include "catalogue/imagelist2.h"
#include "platform/shell/file_facts.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"
#include "platform/shell/location.h"
#include "platform/shell/mounts.h"

namespace zarvi {

namespace {

constexpr int kIndentRole = Qt::UserRole + 1;
// The folder of an item as its bytes are (its text is the readable form, see local_name.h).
constexpr int kPathRole = Qt::UserRole + 2;
constexpr int kIndentPixels = 12;
constexpr int kTypingPauseMs = 700;

// Sub-folder items stand one step to the right of the current folder.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(index.data(kIndentRole).toInt() * kIndentPixels, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

bool opensList(const QKeyEvent* key) {
    return key->key() == Qt::Key_F4 || ((key->modifiers() & Qt::AltModifier) &&
                                        (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up));
}

// The text a drop brings: a dropped file or folder counts as its path.
QString droppedText(const QMimeData* data) {
    if (data->hasUrls() && !data->urls().isEmpty()) {
        const QUrl& url = data->urls().first();
        if (const auto path = shell::localPathFromUri(url)) return *path;
        // A network location is opened by its URI, mounted first when need be.
        if (shell::isLocationUri(url.toString())) return url.toString();
    }
    return data->hasText() ? data->text() : QString();
}

} // namespace

void Form1::connectFolderBox() {
    QComboBox* box = cmbFolder;
    box->setItemDelegate(new IndentDelegate(box));
    // A typed or pasted path is opened once typing pauses (or at Enter), not at every key: with
    // the sub-folders included, each prefix of an absolute path ("/", "/home") would otherwise
    // be listed with the whole tree below it. Every edit and every key released in the box
    // starts the pause again. The keys reach the combo box itself, which hands them to its line
    // edit past any event filter, so they are watched here on the box.
    auto* typingPause = new QTimer(box);
    typingPause->setSingleShot(true);
    typingPause->setInterval(kTypingPauseMs);
    QObject::connect(typingPause, &QTimer::timeout, this, [this] { cmbFolder_Click(); });
    // The drop-down is noticed before the box opens its list, so the list it opens is full.
    onEvent(box, [this, typingPause](QEvent* e) {
        if ((e->type() == QEvent::MouseButtonPress &&
             static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) ||
            (e->type() == QEvent::KeyPress && opensList(static_cast<QKeyEvent*>(e))))
            cmbFolder_DropDown();
        if (e->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // Enter has already opened the typed folder, or played, when it went down.
            if (key != Qt::Key_Return && key != Qt::Key_Enter) typingPause->start();
        }
        return false;
    });
    QObject::connect(
        box, &QComboBox::activated, this, [this] { cmbFolder_Click(); },
        Qt::QueuedConnection); // the listing rebuilds the box that sent it
    // Inline completion would put a path the user did not type in the box (the first item that
    // starts with the typed text, in any case), which the typing pause would then open.
    box->setCompleter(nullptr);
    if (QLineEdit* edit = box->lineEdit()) {
        // Pasting with the mouse edits without a key.
        QObject::connect(edit, &QLineEdit::textEdited, typingPause, qOverload<>(&QTimer::start));
        onEvent(edit, [this, edit](QEvent* e) {
            switch (e->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDragMoveEvent*>(e);
                if (droppedText(drag->mimeData()).isEmpty()) return false;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(e);
                const QString text = droppedText(drop->mimeData());
                if (text.isEmpty()) return false;
                drop->acceptProposedAction();
                cmbFolder_OLEDragDrop(text);
                edit->setFocus();
                return true;
            }
            default:
                return false;
            }
        });
    }
}

void Form1::addFolderBoxItem(const QIcon& icon, const QString& path) {
    // A folder of a network location shows as its URI; its local path stays the item's path.
    cmbFolder->addItem(icon, shell::readableName(shownFolder(path)));
    cmbFolder->setItemData(cmbFolder->count() - 1, path, kPathRole);
}

QString Form1::folderBoxPath(const QString& text) const {
    const int current = cmbFolder->currentIndex();
    const int i = current >= 0 && cmbFolder->itemText(current) == text
                      ? current
                      : cmbFolder->findText(text, Qt::MatchExactly);
    const QVariant path = i >= 0 ? cmbFolder->itemData(i, kPathRole) : QVariant();
    return path.isValid() ? path.toString() : text;
}

void Form1::cmbFolder_DropDown() {
    if (cmbFolder->count() == 0) {
        // The first item added would become the current one and its text the box's: the
        // box keeps what it showed, since nothing is listed until a drive is chosen.
        const QString text = cmbFolder->currentText();
        for (const shell::Mount& mount : shell::mountPoints())
            addFolderBoxItem(imageList2Icon(driveIconKey(mount.type, QStringLiteral("drive"))),
                             mount.root);
        cmbFolder->setCurrentIndex(-1);
        cmbFolder->setEditText(text);
        return;
    }
    if (cmbFolder->count() != 1) return;
    const QString text = cmbFolder->currentText();
    cmbFolder->setEditText(text + QStringLiteral(" [scanning...]"));
    cmbFolder->repaint();
    CercaSubDirAPI();
    ScanSubDir();
    cmbFolder->setEditText(text);
    cmbFolder->repaint();
}

void Form1::CercaSubDirAPI() {
    context_->setCurrentFolder(catalogue::withoutTrailingSlash(CurrentFolder()));
    const QIcon folder = imageList2Icon(QStringLiteral("folder"));
    for (const QString& path : catalogue::subFolders(CurrentFolder())) {
        addFolderBoxItem(folder, path);
        cmbFolder->setItemData(cmbFolder->count() - 1, 1, kIndentRole);
    }
}

void Form1::ScanSubDir() {
    const QIcon media = imageList2Icon(QStringLiteral("mediafolder"));
    const int count = cmbFolder->count();
    for (int i = 1; i < count; ++i)
        if (catalogue::holdsMatch(cmbFolder->itemData(i, kPathRole).toString(), ExtensionList()))
            cmbFolder->setItemIcon(i, media);
}

void Form1::cmbFolder_Click() {
    const QString text = cmbFolder->currentText();
    if (text.trimmed().isEmpty() || !shell::localPathFromText(text)) return;
    // Paths compare exactly: two folders differing only in case are two folders.
    if (text == LastChosenFolder) return;
    const QString path = folderBoxPath(text);
    // A network location opens here when it is mounted already; else Enter mounts it, so
    // that a location half typed is not tried at each pause. The box's own items (a location's
    // folders shown by URI) open by their local paths.
    if (path == text && shell::isLocationUri(text.trimmed())) {
        if (!shell::locationLocalPath(text.trimmed())) return;
        LastChosenFolder = text;
        NewFileOrFolder(text.trimmed());
        return;
    }
    // The folder listed now, whichever way it was opened, is not listed again by a key that
    // left its text as it was (Home, End, the arrows).
    if (!CurrentFolder().isEmpty() &&
        catalogue::withoutTrailingSlash(path) == catalogue::withoutTrailingSlash(CurrentFolder()))
        return;
    const shell::FileFacts facts = shell::fileFacts(path);
    if (!facts.exists) {
        LastChosenFolder = text;
        return;
    }
    if (facts.isDir) NewFileOrFolder(path);
    LastChosenFolder = cmbFolder->currentText();
}

bool Form1::cmbFolder_Enter() {
    const QString text = cmbFolder->currentText();
    const QString path = folderBoxPath(text);
    if (path == text && shell::isLocationUri(text.trimmed()) && shell::localPathFromText(text)) {
        LastChosenFolder = text;
        NewFileOrFolder(text.trimmed());
        return true;
    }
    if (text.trimmed().isEmpty() || !shell::localPathFromText(text) ||
        !shell::fileFacts(path).isDir)
        return false;
    if (!CurrentFolder().isEmpty() &&
        catalogue::withoutTrailingSlash(path) == catalogue::withoutTrailingSlash(CurrentFolder()))
        return false;
    NewFileOrFolder(path);
    LastChosenFolder = cmbFolder->currentText();
    return true;
}

void Form1::cmbFolder_OLEDragDrop(const QString& text) {
    if (!text.isEmpty()) cmbFolder->setEditText(text);
}

void Form1::mnuOpenFolder_Click() {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Select a folder."), CurrentFolder());
    if (!chosen.isEmpty()) NewFileOrFolder(chosen);
}

void Form1::mnuUpOneLevel_Click() {
    // The parent of /music is "/", which lists the root; the root itself has no parent.
    const QString parent = catalogue::parentFolder(CurrentFolder());
    if (parent.isEmpty() || parent == CurrentFolder()) return;
    context_->setCurrentFolder(parent);
    Lista();
    Suona();
}

} // namespace zarvi
