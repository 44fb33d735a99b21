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

} // namespace zarvi::testing
