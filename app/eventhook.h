#pragma once
// Runs a function on the events of one object, without subclassing it: the way the main window
// sees mouse releases over its toolbars, sliders and labels.

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QObject>
#include <functional>

namespace zarvi {

class EventHook : public QObject {
public:
    using Handler = std::function<bool(QEvent*)>; // true: the event is consumed
    EventHook(QObject* target, Handler handler) : QObject(target), handler_(std::move(handler)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override { return handler_(e); }

private:
    Handler handler_;
};

// Attaches `handler` to `target` for the target's lifetime.
inline void onEvent(QObject* target, EventHook::Handler handler) {
    new EventHook(target, std::move(handler));
}

// Pops `menu` up at the pointer when the right button is released over `target`.
inline void popUpOnRightRelease(QObject* target, QMenu* menu) {
    onEvent(target, [menu](QEvent* e) {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        const auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::RightButton) return false;
        menu->popup(me->globalPosition().toPoint());
        return true;
    });
}

} // namespace zarvi
