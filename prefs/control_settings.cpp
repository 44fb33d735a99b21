#include "prefs/control_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVariant>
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

namespace {
constexpr const char* kDesign = "designValue";

QVariant valueOf(QWidget* w) {
    if (auto* check = qobject_cast<QCheckBox*>(w)) return check->isChecked();
    if (auto* text = qobject_cast<QLineEdit*>(w)) return text->text();
    return {};
}

QVariant designOf(QWidget* w) {
    const QVariant design = w->property(kDesign);
    return design.isValid() ? design : valueOf(w);
}
} // namespace

void rememberDesignValues(QWidget* root) {
    for (QWidget* w : persistentControls(root))
        w->setProperty(kDesign, valueOf(w));
}

void loadControls(QWidget* root, const QString& section) {
    for (QWidget* w : persistentControls(root)) {
        const QString key = w->objectName();
        const QVariant design = designOf(w);
        if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(settings::readBool(section, key, design.toBool()));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // A list opens on its first item unless another position is stored.
            const long long index = settings::readNumber(section, key, 0);
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? int(index) : 0);
        } else if (auto* text = qobject_cast<QLineEdit*>(w)) {
            text->setText(settings::read(section, key, design.toString()));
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
