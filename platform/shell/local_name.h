#pragma once
// File names as the system keeps them: bytes, usually UTF-8 but not always (old archives,
// Latin-1 copies, damaged names). A name is decoded as UTF-8 where it is valid; every byte of
// an invalid sequence becomes the lone surrogate U+DC00 + byte, which no valid text holds, so
// encoding gives back exactly the bytes read from the disk. Paths travel through the program
// in this form; only what is shown to the user is made readable.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zarvi::shell {

QString decodeLocalName(QByteArrayView bytes);
QByteArray encodeLocalName(QStringView name);

// The name for a label or a message: a kept byte shows as the Latin-1 character it would be
// (so "caf\xe9" reads "café"), or as U+FFFD where that is a control character.
QString readableName(QStringView name);

// The name for a one-line place (a list item, a field of the details box, a prompt): as
// readableName, and a control character such as a line break or a tab shows as its visible
// symbol ("one\ntwo.wav" reads "one␊two.wav"), so the whole name stays on its line.
QString readableLine(QStringView name);

} // namespace zarvi::shell
