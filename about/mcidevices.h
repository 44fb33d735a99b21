#pragma once
// The list of media devices the engine has, asked for as a program of the old interface asked:
// the number of devices, then each device's name, every reply into a buffer of 12.

#include <QString>
#include <functional>

namespace zarvi::about {

// Sends one command string; the reply is cut to capacity - 1 characters. Returns 0 or an error.
using SendCommand = std::function<int(const QString& command, QString* reply, int capacity)>;

// One line per device, each its name padded with blanks to 13 characters (a failed reply
// leaves 13 blanks), lines separated by CR LF.
QString mciDeviceList(const SendCommand& send);

// The box's text: "MCI devices on this system:", an empty line, the list.
QString mciDevicesText(const SendCommand& send);

// The engine's own channel.
int sendToEngine(const QString& command, QString* reply, int capacity);

} // namespace zarvi::about
