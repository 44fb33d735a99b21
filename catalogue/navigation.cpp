#include "catalogue/navigation.h"

namespace zarvi::catalogue {

std::optional<int> nextIndex(int current, int last, bool wrapAround) {
    if (wrapAround) return current + 1 > last ? 0 : current + 1;
    if (current >= last) return std::nullopt;
    return current + 1;
}

std::optional<int> previousIndex(int current, int last, bool wrapAround) {
    if (wrapAround) return current - 1 < 0 ? last : current - 1;
    if (current < 1) return std::nullopt;
    return current - 1;
}

std::optional<int> jumpIndex(int current, int last, int characterCode) {
    if (characterCode < '1' || characterCode > '9') return std::nullopt;
    const int target = current + (characterCode - '0');
    if (target > last) return std::nullopt;
    return target;
}

QString nextTip(const PathList& files, int current) {
    if (current < files.size() - 1) return QStringLiteral("Next (") + files.at(current + 1) + u')';
    return QStringLiteral("Next");
}

QString previousTip(const PathList& files, int current) {
    if (current < 1 || current > files.size()) return QStringLiteral("Previous");
    return QStringLiteral("Previous (") + files.at(current - 1) + u')';
}

} // namespace zarvi::catalogue
