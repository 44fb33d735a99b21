#include "playback/playback_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarvi::playback {

namespace {

QLocale withGrouping(QLocale locale) {
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

double leadingNumber(const QString& reply) {
    qsizetype i = 0;
    const qsizetype n = reply.size();
    while (i < n && (reply[i] == u' ' || reply[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    while (i < n && reply[i].isDigit() && reply[i].unicode() < 128)
        ++i;
    if (i < n && reply[i] == u'.') {
        ++i;
        while (i < n && reply[i].isDigit() && reply[i].unicode() < 128)
            ++i;
    }
    const QString digits = reply.mid(start, i - start);
    if (digits.isEmpty() || digits == u".") return 0;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0;
}

long long roundEven(double x) {
    if (!std::isfinite(x)) return 0;
    const double r = std::nearbyint(x); // the default rounding mode rounds ties to even
    if (r >= double(std::numeric_limits<long long>::max()))
        return std::numeric_limits<long long>::max();
    if (r <= double(std::numeric_limits<long long>::min()))
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(r);
}

QString minutesSeconds(double ms) {
    const long long s = roundEven(ms / 1000.0);
    const bool negative = s < 0;
    const long long a = negative ? -s : s;
    return QStringLiteral("%1%2:%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(a / 60)
        .arg(a % 60, 2, 10, QChar(u'0'));
}

QString positionText(double ms) {
    return minutesSeconds(ms).leftJustified(12, u' ');
}

long long msUntilShownSecondChanges(long long ms, bool countingDown) {
    // The shown second changes at a half second, on the one side of it or the other as the
    // tie rounds to even: one step on, the next mark, or the step past that mark.
    const auto shown = [](long long t) { return roundEven(double(t) / 1000.0); };
    const long long step = countingDown ? -1 : 1;
    const long long sinceMark = ((ms - 500) % 1000 + 1000) % 1000;
    long long untilMark = countingDown ? sinceMark : 1000 - sinceMark;
    if (untilMark == 0) untilMark = 1000;
    for (const long long d : {1LL, untilMark})
        if (shown(ms + step * d) != shown(ms)) return d;
    return untilMark + 1;
}

QString shortest(double x) {
    if (!std::isfinite(x)) return QStringLiteral("0");
    QString text = QString::number(x, 'f', 6);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString grouped(double x, const QLocale& locale) {
    return withGrouping(locale).toString(roundEven(x));
}

QString oneDecimal(double x, const QLocale& locale) {
    QLocale plain = locale; // "0.0": the decimal separator only, no grouping
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(x, 'f', 1);
}

QString sizeCaption(qint64 bytes, const QLocale& locale) {
    if (bytes >= 1048576)
        return oneDecimal(double(bytes) / 1048576.0, locale) + QStringLiteral("Mb");
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral("bytes");
    return oneDecimal(double(bytes) / 1024.0, locale) + QStringLiteral("Kb");
}

QString sizeTooltip(qint64 bytes, const QLocale& locale) {
    const QString digits = bytes == 0 ? QString() : withGrouping(locale).toString(bytes);
    return QStringLiteral("Size: ") + digits + QStringLiteral(" bytes");
}

QString counterCaption(int index, int count) {
    return QStringLiteral("%1/%2").arg(index + 1).arg(count);
}

QString counterWidthSample(int count) {
    const QString digits(std::max<qsizetype>(5, QString::number(count).size()), u'0');
    return digits + u'/' + digits;
}

QString counterTooltip(int index, int count) {
    if (count <= 0) return QString();
    return QString::number((qint64(index) + 1) * 100 / count) + QStringLiteral("%");
}

QString fileBoxTooltip(const QString& typeName, const QDateTime& modified, bool readOnly,
                       bool hidden, const QLocale& locale) {
    QString tip = typeName + QStringLiteral(" - Last saved ") +
                  locale.toString(modified, QLocale::ShortFormat);
    if (readOnly) tip += QStringLiteral(" Read only");
    if (hidden) tip += QStringLiteral(" Hidden");
    return tip;
}

bool smartLoopApplies(const QString& file, bool loopPressed, long long smartLoopSetting,
                      std::optional<qint64> size) {
    return file.right(3).toUpper() == u"WAV" && loopPressed && smartLoopSetting == 1 &&
           size.has_value() && *size < 1048576;
}

bool imageTickDue(int& ticks, long long imageDelayMs) {
    ticks = ticks == std::numeric_limits<int>::max() ? 0 : ticks + 1;
    const long long target = std::max<long long>(1, imageDelayMs / 50);
    if (ticks < target) return false;
    ticks = 0;
    return true;
}

} // namespace zarvi::playback
