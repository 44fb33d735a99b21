#pragma once
// "Browse with Zarvi" as a Thunar custom action on folders, beside the desktop entry: Thunar
// shows custom actions in the context menu of a folder itself, not only under Open With.
// The actions live in $XDG_CONFIG_HOME/Thunar/uca.xml; the file is changed only by inserting
// or cutting out Zarvi's own <action> element, the rest of it stays as it is.

#include <QString>

namespace zarvi::shell {

inline constexpr const char* kThunarActionId = "zarvi-browse-folder";

// $XDG_CONFIG_HOME/Thunar/uca.xml.
QString thunarActionsPath();

// `actions` (the text of a uca.xml) with Zarvi's action for `program` in it, once; empty when
// the text is no list of actions.
QString withThunarAction(const QString& actions, const QString& program);
// `actions` without Zarvi's action; empty when the text is no list of actions.
QString withoutThunarAction(const QString& actions);

// Adds the action when Thunar is installed or has a settings folder. A user without a uca.xml
// of their own starts from the system's ($XDG_CONFIG_DIRS/Thunar/uca.xml), as Thunar would.
// False when the file could not be read or written; an unparsable file is left alone.
bool addThunarAction(const QString& program);
// Removes the action from the user's file when it is there.
bool removeThunarAction();

} // namespace zarvi::shell
