// The Qt form of a command, over sendString: kept apart from the engine, so that the program
// that loads the engine as a module calls it through its own sendString.

#include "platform/mci/mci.h"
#include "platform/shell/local_name.h"

namespace zarvi::mci {

int send(const QString& command, QString* reply, int capacity, QObject* notifyWindow) {
    std::string text;
    // Paths in the command keep the bytes of their names (see local_name.h).
    const int rc =
        sendString(shell::encodeLocalName(command).toStdString(), reply ? &text : nullptr,
                   capacity > 0 ? std::size_t(capacity) : 0, notifyWindow);
    if (reply) *reply = shell::decodeLocalName(text);
    return rc;
}

} // namespace zarvi::mci
