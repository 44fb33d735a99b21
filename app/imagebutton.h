#pragma once
// A picture that acts as a button: it shows one picture of the shared image list and reports
// raw mouse presses, releases and moves, so that its owner decides what a click means. Tab
// reaches it and Space presses it, as a click would; screen readers hear a button.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>

#include "catalogue/imagelist2.h"
#include "widgets/pressable_label.h"

namespace zarvi {

class ImageButton : public PressableLabel {
    Q_OBJECT
public:
    explicit ImageButton(const QString& imageKey, QWidget* parent = nullptr)
        : PressableLabel(QAccessible::Button, parent) {
        setMouseTracking(true);
        setAlignment(Qt::AlignCenter);
        setFixedSize(18, 20);
        // A click leaves the focus where it was: Space and Shift+Space keep their meaning.
        setFocusPolicy(Qt::TabFocus);
        setImageKey(imageKey);
    }
    void setImageKey(const QString& key) {
        imageKey_ = key;
        setPixmap(imageList2Icon(key).pixmap(QSize(16, 16), devicePixelRatioF(),
                                             isEnabled() ? QIcon::Normal : QIcon::Disabled));
    }
    QString imageKey() const { return imageKey_; }
    // A press from the keyboard or a screen reader: a left click.
    void press(Qt::KeyboardModifiers modifiers) override {
        Q_EMIT mouseDown(Qt::LeftButton, modifiers);
        Q_EMIT mouseUp(Qt::LeftButton, modifiers);
        PressableLabel::press(modifiers);
    }

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseMove();

protected:
    void mousePressEvent(QMouseEvent* e) override { Q_EMIT mouseDown(e->button(), e->modifiers()); }
    void mouseReleaseEvent(QMouseEvent* e) override { Q_EMIT mouseUp(e->button(), e->modifiers()); }
    void mouseMoveEvent(QMouseEvent*) override { Q_EMIT mouseMove(); }
    // Enter belongs to the window's key map (it plays); only Space presses the button.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            e->ignore();
        else
            PressableLabel::keyPressEvent(e);
    }
    void changeEvent(QEvent* e) override {
        // The pictures follow the palette (a dark theme draws them light).
        if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange ||
            e->type() == QEvent::StyleChange)
            setImageKey(imageKey_);
        PressableLabel::changeEvent(e);
    }

private:
    QString imageKey_;
};

} // namespace zarvi
