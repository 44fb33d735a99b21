#pragma once
// The dialog that asks for a network location's user name and password when its server wants
// them. The password is handed on to GIO and kept nowhere else; "Remember" is offered only
// when the desktop's key ring can keep it.

#include <optional>

#include "platform/shell/location.h"

class QWidget;

namespace zarvi {

// Asks modally; nullopt when the user cancelled.
std::optional<shell::Credentials> askLocationPassword(QWidget* parent,
                                                      const shell::PasswordRequest& request);

} // namespace zarvi
