#include "about/mcidevices.h"

#include <QStringList>

#include "platform/mci/mci.h"
#include "playback/playback_text.h"

namespace zarvi::about {
namespace {

// The reply buffer: 13 blanks of which the engine may fill 12, its terminating NUL included;
// the NUL and whatever it did not fill read as blanks. The reply is not tested: a failed
// command leaves the blanks.
QString ask(const SendCommand& send, const QString& command) {
    QString reply;
    send(command, &reply, 12);
    reply.replace(QChar(0), QChar(' '));
    return reply.leftJustified(13, QChar(' '), true);
}

} // namespace

QString mciDeviceList(const SendCommand& send) {
    const long long count = playback::roundEven(
        playback::leadingNumber(ask(send, QStringLiteral("sysinfo all quantity"))));
    QStringList lines;
    for (long long i = 1; i <= count; ++i)
        lines << ask(send, QStringLiteral("sysinfo all name %1").arg(i));
    return lines.join(QStringLiteral("\r\n"));
}

QString mciDevicesText(const SendCommand& send) {
    return QStringLiteral("MCI devices on this system:\r\n\r\n") + mciDeviceList(send);
}

int sendToEngine(const QString& command, QString* reply, int capacity) {
    return mci::send(command, reply, capacity);
}

} // namespace zarvi::about
