#pragma once
// A picture that acts as a button: it shows one picture of the shared image list and reports
// raw mouse presses, releases and moves, so that its owner decides what a click means.

#include <QLabel>
#include <QMouseEvent>
#include <QString>

#include "catalogue/imagelist2.h"

namespace zarvi {

class ImageButton : public QLabel {
    Q_OBJECT
public:
    explicit ImageButton(const QString& imageKey, QWidget* parent = nullptr) : QLabel(parent) {
        setMouseTracking(true);
        setAlignment(Qt::AlignCenter);
        setFixedSize(18, 20);
        setImageKey(imageKey);
    }
    void setImageKey(const QString& key) {
        imageKey_ = key;
        setPixmap(
            imageList2Icon(key).pixmap(16, 16, isEnabled() ? QIcon::Normal : QIcon::Disabled));
    }
    QString imageKey() const { return imageKey_; }

Q_SIGNALS:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseMove();

protected:
    void mousePressEvent(QMouseEvent* e) override { Q_EMIT mouseDown(e->button(), e->modifiers()); }
    void mouseReleaseEvent(QMouseEvent* e) override { Q_EMIT mouseUp(e->button(), e->modifiers()); }
    void mouseMoveEvent(QMouseEvent*) override { Q_EMIT mouseMove(); }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::EnabledChange) setImageKey(imageKey_);
        QLabel::changeEvent(e);
    }

private:
    QString imageKey_;
};

} // namespace zarvi
