#pragma once
// The file box's items: one row per listed path, its text and icon worked out only when a view
// asks for them, so a listing of a hundred thousand files fills the box in one reset.

#include <QAbstractListModel>

#include "catalogue/pathlist.h"

namespace zarvi {

class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Caption {
        PathBelowFolder, // "Rock/x.wav" for /music/Rock/x.wav listed under /music
        FileName,        // the file's display name
    };

    explicit FileListModel(QObject* parent = nullptr);

    // Replaces every row. `paths` is the file list (an empty list or a single "" gives no rows),
    // shared with the caller, not copied.
    void setFiles(const catalogue::PathList& paths, const QString& folder, Caption caption);
    void clear();

    const catalogue::PathList& paths() const { return paths_; }
    QString caption(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    catalogue::PathList paths_;
    QString folder_;
    Caption caption_ = Caption::PathBelowFolder;
};

} // namespace zarvi
