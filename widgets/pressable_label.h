#pragma once
// A label that acts as a button or a link: it takes the focus by Tab or a click, shows a focus
// frame, is pressed by Space, Enter or a screen reader's press action, and is announced with
// the role it was given instead of as static text.

#include <QAccessible>
#include <QLabel>

namespace zarvi {

class PressableLabel : public QLabel {
    Q_OBJECT
public:
    PressableLabel(QAccessible::Role role, QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const { return role_; }
    // What a click does; the keyboard and the press action come here too.
    virtual void press(Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    void pressed(Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QAccessible::Role role_;
};

} // namespace zarvi
