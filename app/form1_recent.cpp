// The recent-folders items of the File menu, built from the settings store.
#include <QMenu>

#include "app/form1.h"
#include "catalogue/recentfolders.h"

namespace zarvi {

void Form1::MRUsalva() {
    // A network location's folder is kept by its URI, so that it can be mounted again.
    catalogue::recordRecentFolder(shownFolder(CurrentFolder()));
    MRUAggiornaMenu();
}

void Form1::MRUAggiornaMenu() {
    for (int k = 0; k < catalogue::kRecentFolderCount; ++k) {
        const QString folder = catalogue::recentFolder(k + 1);
        if (folder.isEmpty()) break;
        if (k >= MRUfolder.size()) {
            auto* item = new QAction(mnuFile);
            item->setObjectName(QStringLiteral("MRUfolder"));
            mnuFile->insertAction(mnulinea, item);
            commands_->adopt(item);
            connect(item, &QAction::triggered, this, [this, k] { MRUfolder_Click(k); });
            MRUfolder.push_back(item);
        }
        MRUfolder.at(k)->setText(catalogue::recentFolderCaption(k + 1, folder));
        MRUfolder.at(k)->setVisible(true);
    }
    mnulinea->setVisible(MRUfolder.at(0)->isVisible());
}

void Form1::MRUfolder_Click(int index) {
    // The path comes from the store, not from the caption; a location's URI is mounted again
    // when need be.
    NewFileOrFolder(catalogue::recentFolder(index + 1));
}

} // namespace zarvi
