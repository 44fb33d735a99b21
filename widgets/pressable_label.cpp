#include "widgets/pressable_label.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace zarvi {
namespace {

class PressableAccessible : public QAccessibleWidget {
public:
    explicit PressableAccessible(PressableLabel* label)
        : QAccessibleWidget(label, label->accessibleRole()) {}

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) s = label()->text();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && label()->isEnabled())
            label()->press(Qt::NoModifier);
        else
            QAccessibleWidget::doAction(action);
    }

private:
    PressableLabel* label() const { return static_cast<PressableLabel*>(widget()); }
};

QAccessibleInterface* pressableFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("zarvi::PressableLabel"))
        if (auto* label = qobject_cast<PressableLabel*>(object))
            return new PressableAccessible(label);
    return nullptr;
}

} // namespace

PressableLabel::PressableLabel(QAccessible::Role role, QWidget* parent)
    : QLabel(parent), role_(role) {
    static const bool installed = [] {
        QAccessible::installFactory(pressableFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
}

void PressableLabel::press(Qt::KeyboardModifiers modifiers) {
    Q_EMIT pressed(modifiers);
}

void PressableLabel::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        if (!e->isAutoRepeat()) press(e->modifiers());
        e->accept();
        return;
    default:
        QLabel::keyPressEvent(e);
    }
}

void PressableLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

} // namespace zarvi
