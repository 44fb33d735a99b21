#pragma once
// The GMountOperation that answers a backend's password requests and questions through the
// askers of location.h. Apart from location.cpp only the tests use it, to ask it as a backend
// would.

#include <functional>

#include "platform/shell/location.h"
#include <gio/gio.h>

namespace zarvi::shell {

// A new operation (owned by the caller) whose "ask-password" and "ask-question" ask the
// askers and reply: the answer, or G_MOUNT_OPERATION_ABORTED when the user cancelled.
// `asking` and `answered` run around every question (the mount's deadline pauses meanwhile).
GMountOperation* newMountOperation(const QString& location, MountAskers askers,
                                   std::function<void()> asking = {},
                                   std::function<void()> answered = {});

} // namespace zarvi::shell
