#pragma once
// A small tmpfs mounted for one test, to cross file systems or fill a disk (the tests run as
// root). Unmounted when it goes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

struct Tmpfs {
    QTemporaryDir dir;
    bool mounted = false;
    // `size` as mount takes it ("1m"); `readOnly` mounts it so once `prepare` has run on it.
    explicit Tmpfs(const char* size = "64m") {
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0,
                          options.constData()) == 0;
    }
    bool remountReadOnly() {
        return ::mount(nullptr, QFile::encodeName(dir.path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    ~Tmpfs() {
        if (mounted) ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
    }
    QString path(const QString& name = QString()) const {
        return name.isEmpty() ? dir.path() : dir.path() + '/' + name;
    }
};
