#include "prefs/control_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "platform/settings/settings.h"

namespace zarvi::prefs {

QList<QWidget*> persistentControls(QWidget* root) {
    QList<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith("qt_")) continue; // Qt's own inner widgets
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QLineEdit*>(w))
            controls << w;
    }
    return controls;
}

void loadControls(QWidget* root, const QString& section) {
    for (QWidget* w : persistentControls(root)) {
        const QString key = w->objectName();
        if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(settings::readBool(section, key, check->isChecked()));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const long long index = settings::readNumber(section, key, combo->currentIndex());
            if (index >= 0 && index < combo->count()) combo->setCurrentIndex(int(index));
        } else if (auto* text = qobject_cast<QLineEdit*>(w)) {
            text->setText(settings::read(section, key, text->text()));
        }
    }
}

void storeControls(QWidget* root, const QString& section) {
    for (QWidget* w : persistentControls(root)) {
        QString value;
        if (auto* check = qobject_cast<QCheckBox*>(w))
            value = check->isChecked() ? "1" : "0";
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            value = QString::number(combo->currentIndex());
        else if (auto* text = qobject_cast<QLineEdit*>(w))
            value = text->text();
        settings::write(section, w->objectName(), value);
    }
}

} // namespace zarvi::prefs
