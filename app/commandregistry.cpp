#include "app/commandregistry.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace zarvi {
namespace {

// A command is a named menu item or toolbar button (not a separator, not a submenu's title),
// or a named widget of the window that stands for one (the file box, the image buttons).
bool isCommandAction(const QAction* a) {
    if (a->objectName().isEmpty() || a->isSeparator() || a->menu()) return false;
    return qobject_cast<QMenu*>(a->parent()) || qobject_cast<QToolBar*>(a->parent());
}

bool enabled(const QObject* o) {
    if (auto* a = qobject_cast<const QAction*>(o)) return a->isEnabled();
    if (auto* w = qobject_cast<const QWidget*>(o)) return w->isEnabled();
    return false;
}

void setEnabled(QObject* o, bool on) {
    if (auto* a = qobject_cast<QAction*>(o))
        a->setEnabled(on);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setEnabled(on);
}

} // namespace

CommandRegistry::CommandRegistry(QObject* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("CommandRegistry"));
}

QList<QObject*> CommandRegistry::commandsNamed(const QString& name) const {
    QList<QObject*> found;
    for (QObject* o : window_->findChildren<QObject*>(name)) {
        if (auto* a = qobject_cast<QAction*>(o)) {
            if (isCommandAction(a)) found << o;
        } else if (qobject_cast<QWidget*>(o)) {
            found << o;
        }
    }
    return found;
}

QList<QObject*> CommandRegistry::allCommands() const {
    QList<QObject*> found;
    for (QAction* a : window_->findChildren<QAction*>())
        if (isCommandAction(a)) found << a;
    return found;
}

void CommandRegistry::apply(QObject* command) const {
    const QString name = command->objectName();
    // A "-" Send To entry is a divider the user put in the folder, never a command.
    if (auto* a = qobject_cast<QAction*>(command); a && a->text() == u"-") return;
    // The window's own widgets are always built; menu items and buttons need an owner.
    const bool built = handlers_.contains(name) || !qobject_cast<QAction*>(command);
    const bool on =
        built && !unavailable_.contains(name) && (!fileCommands_.contains(name) || fileCommandsOn_);
    setEnabled(command, on);
}

void CommandRegistry::updateSubmenus() const {
    // A submenu is open to the user while it holds a registered command.
    for (QMenu* menu : window_->findChildren<QMenu*>()) {
        QAction* title = menu->menuAction();
        bool nested = false;
        for (QObject* w : title->associatedObjects())
            nested = nested || qobject_cast<QMenu*>(w);
        if (!nested) continue;
        bool any = false;
        for (QAction* a : menu->actions())
            any = any || (isCommandAction(a) && handlers_.contains(a->objectName()));
        title->setEnabled(any);
    }
}

void CommandRegistry::registerCommand(const QString& name, Handler handler) {
    handlers_.insert(name, handler);
    for (QObject* o : commandsNamed(name)) {
        if (auto* a = qobject_cast<QAction*>(o); a && handler)
            connect(a, &QAction::triggered, this, handler);
        apply(o);
    }
    if (sealed_) updateSubmenus();
}

void CommandRegistry::adopt(QObject* command) {
    if (auto* a = qobject_cast<QAction*>(command)) {
        const Handler handler = handlers_.value(a->objectName());
        if (handler) connect(a, &QAction::triggered, this, handler);
    }
    apply(command);
}

void CommandRegistry::trigger(const QString& name) const {
    const Handler handler = handlers_.value(name);
    if (!handler) return;
    const QList<QObject*> named = commandsNamed(name);
    if (!named.isEmpty() && !enabled(named.first())) return;
    handler();
}

void CommandRegistry::enableFileCommands(bool enable) {
    fileCommandsOn_ = enable;
    for (const QString& name : fileCommands_)
        for (QObject* o : commandsNamed(name))
            apply(o);
}

void CommandRegistry::setAvailable(const QString& name, bool available) {
    if (available)
        unavailable_.remove(name);
    else
        unavailable_.insert(name);
    for (QObject* o : commandsNamed(name))
        apply(o);
}

void CommandRegistry::seal() {
    sealed_ = true;
    for (QObject* o : allCommands())
        apply(o);
    updateSubmenus();
}

} // namespace zarvi
