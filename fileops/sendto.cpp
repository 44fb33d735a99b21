#include "fileops/sendto.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zarvi::fileops {
namespace {

constexpr const char* kSuffix = ".desktop";

QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The launchers of a folder in name order. Directory order is arbitrary on Linux file systems,
// and a menu that reshuffles between runs is hard to use.
QStringList launchersIn(const QString& folder) {
    QDir dir(folder);
    return dir.entryList({QString("*") + kSuffix}, QDir::Files | QDir::Readable, QDir::Name);
}

} // namespace

QString ownSendToFolder() {
    return dataHome() + "/Zarvi/sendto";
}

QString userSendToFolder() {
    return dataHome() + "/Thunar/sendto";
}

QString sendToCaption(const QString& launcherPath) {
    QString name = QFileInfo(launcherPath).fileName();
    if (name.endsWith(kSuffix)) name.chop(int(qstrlen(kSuffix)));
    return name;
}

bool isLauncher(const QString& element) {
    return element.endsWith(kSuffix);
}

SendToMenu buildSendToMenu(const QString& ownFolder, const QString& userFolder) {
    SendToMenu menu;
    const QString ownPrefix = ownFolder + "/";
    const QStringList own = launchersIn(ownFolder);
    if (own.isEmpty()) {
        menu.list << ownPrefix;
        menu.captions << QString();
    } else {
        for (const QString& name : own) {
            menu.list << ownPrefix + name;
            menu.captions << sendToCaption(name);
        }
        // A separator item between the own launchers and the desktop's.
        menu.list << QString();
        menu.captions << "-";
        menu.showFirst = true;
        menu.showSeparator = true;
    }
    const QString userPrefix = userFolder + "/";
    for (const QString& name : launchersIn(userFolder)) {
        menu.list << userPrefix + name;
        menu.captions << sendToCaption(name);
        menu.showSeparator = true;
    }
    return menu;
}

} // namespace zarvi::fileops
