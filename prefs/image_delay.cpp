#include "prefs/image_delay.h"

#include <QLocale>
#include <cmath>

namespace zarvi::prefs {

std::optional<int> imageDelayValue(const QString& text) {
    bool ok = false;
    // The C locale: "1500.7" means the same on every desktop, and no group separators.
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    const double whole = std::floor(number);
    if (whole < 1 || whole > 32767) return std::nullopt;
    return int(whole);
}

} // namespace zarvi::prefs
