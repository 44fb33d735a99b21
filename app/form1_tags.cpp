// The tags and cover of the current file: read by a worker thread whenever a file becomes
// current (a listing reads none), kept in the browsing context for the details box and the
// MPRIS metadata, and shown in the file box's tool tip when they arrive.
#include <QComboBox>

#include "app/form1.h"
#include "catalogue/mediatypes.h"
#include "platform/tags/tag_worker.h"
#include "playback/tag_text.h"

namespace zarvi {

void Form1::connectTags() {
    tagWorker_ = new tags::TagWorker(this);
    connect(context_, &BrowsingContext::currentFileChanged, this, [this](const QString& file) {
        // Still images carry no tags of ours; the picture is its own cover.
        if (!file.isEmpty() && !catalogue::IsImageFile(file)) tagWorker_->request(file);
    });
    connect(tagWorker_, &tags::TagWorker::tagsRead, context_,
            [this](const QString& file, const tags::TrackTags& tags) {
                context_->setCurrentTags(file, tags);
            });
    connect(context_, &BrowsingContext::currentTagsChanged, this, [this] { showFileBoxTip(); });
}

void Form1::awaitCurrentTags(int waitMs) {
    if (CurrentFile().isEmpty() || context_->currentTagsRead()) return;
    if (const std::optional<tags::TrackTags> read = tagWorker_->tagsOf(CurrentFile(), waitMs))
        context_->setCurrentTags(CurrentFile(), *read);
}

void Form1::showFileBoxTip() {
    QString tip = fileBoxFactsTip_;
    const QString tagLines = playback::tagTooltip(context_->currentTags());
    if (!tip.isEmpty() && !tagLines.isEmpty()) tip += u'\n';
    cmbWav->setToolTip(tip + tagLines);
}

} // namespace zarvi
