#pragma once
// The main window's commands by name. A menu item or toolbar button does something only once
// the feature that owns it registers a handler under its objectName; until then it stays
// disabled, so a feature not in this build needs no list of its own. The commands that need a
// current file follow Abilita as well.
//
//     form.commands().registerCommand("mnuDelete", [&form] { deleteCurrentFile(form); });

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace zarvi {

class CommandRegistry : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    // `window`: the menus and toolbars under it hold the commands.
    explicit CommandRegistry(QObject* window);

    // Hooks `handler` to every menu item and toolbar button named `name` and enables them (a
    // command that needs a file only while there is one). An empty handler marks commands
    // whose owner connects each item itself, such as the recent folders or Send To targets.
    void registerCommand(const QString& name, Handler handler);
    bool isRegistered(const QString& name) const { return handlers_.contains(name); }
    // Runs the command's handler, as a click would; nothing when it is not registered or off.
    void trigger(const QString& name) const;
    // An item created after its command was registered (one more recent folder, say).
    void adopt(QObject* command);

    // The names of the commands that need a current file; Abilita switches them.
    void setFileCommands(const QStringList& names) {
        fileCommands_ = QSet(names.begin(), names.end());
    }
    void enableFileCommands(bool enable);
    // Switches a registered command off, or on again, for a reason of its owner's (nothing to
    // undo); the file-command rule and seal keep it so.
    void setAvailable(const QString& name, bool available);
    // Once the window is built: every command nobody registered is switched off.
    void seal();

private:
    QList<QObject*> commandsNamed(const QString& name) const;
    QList<QObject*> allCommands() const;
    void apply(QObject* command) const;
    void updateSubmenus() const;

    QObject* window_;
    QHash<QString, Handler> handlers_;
    QSet<QString> fileCommands_;
    QSet<QString> unavailable_;
    bool fileCommandsOn_ = false;
    bool sealed_ = false;
};

} // namespace zarvi
