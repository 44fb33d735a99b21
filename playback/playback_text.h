#pragma once
// Texts of the player panel and the status labels: times, numbers, sizes, the file counter and
// the file box tooltip. Plain functions with no widget, so they are tested directly.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace zarvi::playback {

// The leading number of a device reply: optional blanks, digits, an optional decimal point and
// its digits. A reply that does not start with a number gives 0.
double leadingNumber(const QString& reply);

// Rounds to the nearest whole number, ties to even (2.5 gives 2, 3.5 gives 4).
long long roundEven(double x);

// Milliseconds as minutes and seconds: whole seconds rounded ties to even, minutes without a
// leading zero and never split into hours, two-digit seconds (59600 gives "1:00").
QString minutesSeconds(double ms);

// The time label's text: minutesSeconds left-justified in a field of 12 characters.
QString positionText(double ms);

// How many milliseconds a time that runs on (or down) by one per millisecond takes until the
// whole second minutesSeconds shows of it changes: from 1 to 1001.
long long msUntilShownSecondChanges(long long ms, bool countingDown);

// Plain decimal without grouping or trailing zeros ("44100", "16", "0.5").
QString shortest(double x);

// Whole number with thousands separators and at least one digit ("1,234", "0").
QString grouped(double x, const QLocale& locale = QLocale());

// Exactly one decimal with the locale's separators ("1.0", "172.3").
QString oneDecimal(double x, const QLocale& locale = QLocale());

// Size captions: "512bytes", "1.0Kb", "1.0Mb"; the tooltip "Size: 1,024 bytes", with no digit
// at all for an empty file ("Size:  bytes").
QString sizeCaption(qint64 bytes, const QLocale& locale = QLocale());
QString sizeTooltip(qint64 bytes, const QLocale& locale = QLocale());

// The file counter "3/12" and its tooltip, the whole percentage "25%".
QString counterCaption(int index, int count);
QString counterTooltip(int index, int count);
// A text as wide as the widest caption of a list of `count` files ("00000/00000" at least),
// to size the counter once per list rather than per file.
QString counterWidthSample(int count);

// File box tooltip: type name, " - Last saved ", the modification time in the locale's short
// date and time format, then " Read only" and " Hidden" when they apply.
QString fileBoxTooltip(const QString& typeName, const QDateTime& modified, bool readOnly,
                       bool hidden, const QLocale& locale = QLocale::system());

// Whether a file is looped by the sound channel instead of the media device: a wave file (by
// its last three characters, any case), Loop mode pressed, SmartLoop 1 and a size below 1 MiB.
// A size that cannot be read sends the file to the media device.
bool smartLoopApplies(const QString& file, bool loopPressed, long long smartLoopSetting,
                      std::optional<qint64> size);

// One tick of the image delay: counts `ticks` on and says whether the next file is due, which
// also starts the count again. The target is ImageDelay / 50 ticks, at least one tick; a count
// already past the target (the delay was shortened meanwhile) is due at once.
bool imageTickDue(int& ticks, long long imageDelayMs);

} // namespace zarvi::playback
