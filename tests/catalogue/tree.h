#pragma once
// Builds small folder trees for the scan tests: "a/b.wav" makes an empty file, "a/" a folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "catalogue/pathlist.h"

inline void makeTree(const QString& root, const QStringList& entries) {
    for (const QString& entry : entries) {
        const QString path = root + u'/' + entry;
        if (entry.endsWith(u'/')) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
    }
}

// The paths below `root`, for comparing listings with short expected lists.
inline QStringList below(const QString& root, const QStringList& paths) {
    QStringList relative;
    for (const QString& path : paths)
        relative << (path.startsWith(root + u'/') ? path.mid(root.size() + 1) : u'!' + path);
    return relative;
}

inline QStringList below(const QString& root, const zarvi::catalogue::PathList& paths) {
    return below(root, paths.toStringList());
}
