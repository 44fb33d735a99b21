#pragma once
// The dialog that puts a network location's question to the user, such as an SFTP server's
// unknown host key: the backend's own words and one button for each of its choices.

#include <optional>

#include "platform/shell/location.h"

class QWidget;

namespace zarvi {

// Asks modally; the index of the choice, or nullopt when the user closed the dialog.
std::optional<int> askLocationQuestion(QWidget* parent, const shell::QuestionRequest& request);

} // namespace zarvi
