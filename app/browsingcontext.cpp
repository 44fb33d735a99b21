#include "app/browsingcontext.h"

namespace zarvi {

BrowsingContext::BrowsingContext(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("BrowsingContext"));
}

void BrowsingContext::setCurrentFolder(const QString& folder) {
    if (folder == currentFolder_) return;
    currentFolder_ = folder;
    Q_EMIT folderChanged(currentFolder_);
}

void BrowsingContext::setFileList(catalogue::PathList files) {
    if (files.isEmpty()) files = catalogue::PathList::fromStrings({QString()});
    fileList_ = std::move(files);
    Q_EMIT fileListChanged();
}

void BrowsingContext::setCurrentIndex(int index) {
    if (index == currentIndex_) return;
    currentIndex_ = index;
    Q_EMIT currentIndexChanged(currentIndex_);
}

void BrowsingContext::setCurrentFile(const QString& file) {
    if (file == currentFile_) return;
    currentFile_ = file;
    currentTags_ = tags::TrackTags();
    currentTagsRead_ = false;
    Q_EMIT currentFileChanged(currentFile_);
}

void BrowsingContext::setExtensionList(QStringList extensions) {
    if (extensions == extensionList_) return;
    extensionList_ = std::move(extensions);
    Q_EMIT extensionsChanged();
}

void BrowsingContext::setSendToList(QStringList targets) {
    if (targets == sendToList_) return;
    sendToList_ = std::move(targets);
    Q_EMIT sendToListChanged();
}

void BrowsingContext::setLoopMode(bool on) {
    if (on == loopMode_) return;
    loopMode_ = on;
    Q_EMIT loopModeChanged(on);
}

void BrowsingContext::setAutoAdvance(bool on) {
    if (on == autoAdvance_) return;
    autoAdvance_ = on;
    Q_EMIT autoAdvanceChanged(on);
}

void BrowsingContext::setTransport(Transport state) {
    if (state == transport_) return;
    transport_ = state;
    Q_EMIT transportChanged(state);
}

void BrowsingContext::setCurrentTags(const QString& file, const tags::TrackTags& tags) {
    if (file != currentFile_ || (currentTagsRead_ && tags == currentTags_)) return;
    currentTags_ = tags;
    currentTagsRead_ = true;
    Q_EMIT currentTagsChanged();
}

} // namespace zarvi
