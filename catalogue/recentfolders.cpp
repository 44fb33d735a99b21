#include "catalogue/recentfolders.h"

#include "platform/settings/settings.h"
#include "platform/shell/incoming_path.h"
#include "platform/shell/local_name.h"

namespace zarvi::catalogue {

namespace {
const QString kSection = QStringLiteral("Recent File List");
}

QString recentFolder(int number) {
    return shell::localPathFromText(settings::read(kSection, QString::number(number)))
        .value_or(QString());
}

QStringList storedRecentFolders() {
    QStringList folders;
    for (int k = 1; k <= kRecentFolderCount; ++k) {
        const QString folder = recentFolder(k);
        if (folder.isEmpty()) break;
        folders << folder;
    }
    return folders;
}

QStringList recentFoldersAfter(const QStringList& stored, const QString& current) {
    QStringList folders;
    if (!current.isEmpty()) folders << current;
    for (const QString& folder : stored)
        if (!folder.isEmpty() && folder != current) folders << folder;
    return folders.mid(0, kRecentFolderCount);
}

void recordRecentFolder(const QString& current) {
    // One step under the store's lock: two windows recording at once both keep their folder.
    // Every key is read, not just the leading run, so a gap left by another program does not
    // make an entry after it disappear.
    settings::update(kSection, [&](settings::SectionEditor& list) {
        QStringList stored;
        for (int k = 1; k <= kRecentFolderCount; ++k)
            stored << list.read(QString::number(k));
        const QStringList folders = recentFoldersAfter(stored, current);
        for (int i = 0; i < folders.size(); ++i)
            if (folders.at(i) != stored.at(i)) list.write(QString::number(i + 1), folders.at(i));
    });
}

QString recentFolderCaption(int number, const QString& folder) {
    QString shown = shell::readableName(folder);
    if (shown.size() > kRecentCaptionChars) {
        const QString dots = QStringLiteral("...");
        qsizetype head = (kRecentCaptionChars - dots.size()) / 2;
        qsizetype tail = kRecentCaptionChars - dots.size() - head;
        // Neither cut splits a character outside the basic plane.
        if (shown.at(head - 1).isHighSurrogate()) --head;
        if (shown.at(shown.size() - tail).isLowSurrogate()) --tail;
        shown = shown.left(head) + dots + shown.right(tail);
    }
    shown.replace(u'&', QStringLiteral("&&"));
    return u'&' + QString::number(number) + u' ' + shown;
}

} // namespace zarvi::catalogue
