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

class QMimeData;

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

// The file:// URI of an absolute path: its bytes exactly, percent-encoded where the URI rules
// ask ("/d%EFr/caf%E9.wav" for the Latin-1 bytes of "dïr/café.wav").
QByteArray fileUri(QStringView path);

// A path for the clipboard: as a text/uri-list of its one URI, which file managers and other
// programs take whatever its bytes, and as plain text in its readable form. The caller owns it.
QMimeData* pathForClipboard(const QString& path);

} // namespace zarvi::shell
