#include "catalogue/filelistmodel.h"

#include <QIcon>

#include "catalogue/folderpath.h"
#include "catalogue/imagelist2.h"
#include "catalogue/mediatypes.h"
#include "platform/shell/local_name.h"

namespace zarvi {

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

void FileListModel::setFiles(const catalogue::PathList& paths, const QString& folder,
                             Caption caption) {
    beginResetModel();
    if (paths.isEmpty() || paths.bytesAt(0).isEmpty())
        paths_ = {};
    else
        paths_ = paths;
    folder_ = folder;
    caption_ = caption;
    endResetModel();
}

void FileListModel::clear() {
    setFiles({}, QString(), caption_);
}

QString FileListModel::caption(int row) const {
    const QString path = paths_.at(row);
    // Names that are not UTF-8 keep their bytes in the path; the caption shows them readably,
    // and a line break in a name as its symbol, on the item's one line.
    if (caption_ == Caption::PathBelowFolder)
        return shell::readableLine(catalogue::pathBelow(folder_, path));
    return shell::readableLine(QStringView(path).mid(path.lastIndexOf(u'/') + 1));
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(paths_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= paths_.size()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return caption(index.row());
    case Qt::DecorationRole:
        return imageList2Icon(catalogue::FileIconKey(paths_.at(index.row())));
    default:
        return {};
    }
}

} // namespace zarvi
