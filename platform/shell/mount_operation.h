#pragma once
// The GMountOperation that answers a backend's password questions through a PasswordAsker
// (location.h). Apart from location.cpp only the tests use it, to ask it as a backend would.

#include "platform/shell/location.h"
#include <gio/gio.h>

namespace zarvi::shell {

// A new operation (owned by the caller) whose "ask-password" asks `asker` and replies:
// the answer, or G_MOUNT_OPERATION_ABORTED when the user cancelled.
GMountOperation* newMountOperation(const QString& location, PasswordAsker asker);

} // namespace zarvi::shell
