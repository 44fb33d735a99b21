#pragma once
// Shared set-up of the main-window tests: a private settings folder, recorded message boxes.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "app/messages.h"
#include "platform/settings/settings.h"
#include <fcntl.h>
#include <unistd.h>

namespace zarvi::testing {

struct Messages {
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    Messages() {
        setMessageSink([this](QMessageBox::Icon icon, const QString& text) {
            icons << icon;
            texts << text;
        });
    }
    ~Messages() { setMessageSink(nullptr); }
};

// Points the settings store at a new, empty folder for the test's lifetime.
struct FreshSettings {
    QTemporaryDir dir;
    FreshSettings() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    QString file() const { return settings::settingsFilePath(); }
    // The keys of one section as the file holds them, in file order.
    QStringList keys(const QString& section) const {
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList result;
        bool inside = false;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith('['))
                inside = line == "[" + section + "]";
            else if (inside && line.contains('='))
                result << line.section('=', 0, 0).trimmed();
        }
        return result;
    }
};

// A tenth of a second of silence as a mono 16-bit 8 kHz wave, at the path given by its bytes
// (which need not be UTF-8).
inline bool writeSilentWave(const QByteArray& path) {
    QFile f(QString::fromLatin1(path)); // only for its device; opened by descriptor below
    const int fd = ::open(path.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0 || !f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return false;
    const quint32 samples = 800, bytes = samples * 2;
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    QByteArray wave = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16);
    wave += QByteArray("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000);
    wave += QByteArray("\x02\x00\x10\x00", 4) + "data" + le32(bytes) + QByteArray(bytes, 0);
    return f.write(wave) == wave.size();
}

} // namespace zarvi::testing
