#include "widgets/toolbar_focus.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QToolBar>
#include <QVector>

namespace zarvi {
namespace {

class ToolbarFocus : public QObject {
public:
    explicit ToolbarFocus(QToolBar* bar) : QObject(bar), bar_(bar) {
        for (QWidget* b : buttons())
            b->installEventFilter(this);
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* button = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::FocusIn:
            stop_ = button;
            update();
            break;
        case QEvent::EnabledChange:
        case QEvent::Show:
        case QEvent::Hide:
            update();
            break;
        case QEvent::KeyPress:
            if (const int step = direction(static_cast<QKeyEvent*>(e)->key())) {
                move(button, step);
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static int direction(int key) {
        if (key == Qt::Key_Left || key == Qt::Key_Up) return -1;
        if (key == Qt::Key_Right || key == Qt::Key_Down) return 1;
        return 0;
    }

    QVector<QWidget*> buttons() const {
        QVector<QWidget*> list;
        for (QAction* a : bar_->actions())
            if (QWidget* w = a->isSeparator() ? nullptr : bar_->widgetForAction(a)) list << w;
        return list;
    }

    static bool usable(const QWidget* w) { return w->isEnabled() && !w->isHidden(); }

    // Exactly one usable button takes Tab: the last one that had the focus while it can,
    // else the first.
    void update() {
        const QVector<QWidget*> list = buttons();
        QWidget* stop = stop_ && usable(stop_) ? stop_.data() : nullptr;
        for (qsizetype i = 0; !stop && i < list.size(); ++i)
            if (usable(list[i])) stop = list[i];
        for (QWidget* w : list)
            w->setFocusPolicy(w == stop ? Qt::TabFocus : Qt::NoFocus);
    }

    void move(QWidget* from, int step) {
        const QVector<QWidget*> list = buttons();
        const qsizetype at = list.indexOf(from);
        for (qsizetype i = 1; i <= list.size(); ++i) {
            QWidget* w = list[(at + step * i + list.size() * 2) % list.size()];
            if (usable(w)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    QToolBar* bar_;
    QPointer<QWidget> stop_; // the button last focused
};

} // namespace

void makeKeyboardReachable(QToolBar* bar) {
    new ToolbarFocus(bar);
}

} // namespace zarvi
