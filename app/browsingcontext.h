#pragma once
// What the main window is browsing, for the windows and services that show or steer it: the
// folder, its list of files, the position in it, the current file, the accepted types, the
// Send To targets, and the play modes and transport state a remote controller needs. The main
// window writes it; everyone else reads it and listens to its signals.

#include <QObject>
#include <QString>
#include <QStringList>

#include "catalogue/pathlist.h"
#include "platform/tags/track_tags.h"

namespace zarvi {

class BrowsingContext : public QObject {
    Q_OBJECT
public:
    enum class Transport { Stopped, Playing, Paused };
    Q_ENUM(Transport)

    explicit BrowsingContext(QObject* parent = nullptr);

    const QString& CurrentFolder() const { return currentFolder_; }
    // Never empty; a first element "" means no files.
    const catalogue::PathList& FileList() const { return fileList_; }
    int CurrentIndex() const { return currentIndex_; }
    const QString& CurrentFile() const { return currentFile_; }
    const QStringList& ExtensionList() const { return extensionList_; }
    const QStringList& SendToList() const { return sendToList_; }
    int lastPosition() const { return int(fileList_.size()) - 1; }
    bool listIsEmpty() const { return fileList_.isEmpty() || fileList_.bytesAt(0).isEmpty(); }

    bool loopMode() const { return loopMode_; }
    bool autoAdvance() const { return autoAdvance_; }
    Transport transport() const { return transport_; }

    // The tags and cover of the current file, read in the background after it became current:
    // empty until they arrive (currentTagsRead), and again for each new current file.
    const tags::TrackTags& currentTags() const { return currentTags_; }
    bool currentTagsRead() const { return currentTagsRead_; }

    // Each setter signals only a real change, except setFileList: comparing a hundred
    // thousand names would cost more than the listeners' work.
    void setCurrentFolder(const QString& folder);
    void setFileList(catalogue::PathList files); // an empty list is stored as {""}
    void setCurrentIndex(int index);
    void setCurrentFile(const QString& file);
    void setExtensionList(QStringList extensions);
    void setSendToList(QStringList targets);
    void setLoopMode(bool on);
    void setAutoAdvance(bool on);
    void setTransport(Transport state);
    // Tags read for `file`; dropped when another file has become current since.
    void setCurrentTags(const QString& file, const tags::TrackTags& tags);

Q_SIGNALS:
    void folderChanged(const QString& folder);
    void fileListChanged();
    void currentIndexChanged(int index);
    void currentFileChanged(const QString& file);
    void extensionsChanged();
    void sendToListChanged();
    void loopModeChanged(bool on);
    void autoAdvanceChanged(bool on);
    void transportChanged(zarvi::BrowsingContext::Transport state);
    void currentTagsChanged();

private:
    QString currentFolder_;
    catalogue::PathList fileList_ = catalogue::PathList::fromStrings({QString()});
    int currentIndex_ = 0;
    QString currentFile_;
    QStringList extensionList_;
    QStringList sendToList_;
    bool loopMode_ = false;
    bool autoAdvance_ = false;
    Transport transport_ = Transport::Stopped;
    tags::TrackTags currentTags_;
    bool currentTagsRead_ = false;
};

} // namespace zarvi
