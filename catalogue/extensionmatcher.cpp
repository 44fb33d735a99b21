#include "catalogue/extensionmatcher.h"

#include <QString>

namespace zarvi::catalogue {

void foldName(std::string_view name, std::string& out) {
    out.resize(name.size());
    bool ascii = true;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        out[i] = (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c);
    }
    if (ascii) return;
    const QByteArray folded =
        QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toUtf8();
    out.assign(folded.constData(), size_t(folded.size()));
}

namespace {

// Length of the UTF-8 sequence starting at `c`, so that "?" takes a whole character.
size_t sequenceLength(unsigned char c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

} // namespace

bool globMatch(std::string_view pattern, std::string_view text) {
    size_t p = 0, t = 0;
    size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            t += sequenceLength(static_cast<unsigned char>(text[t]));
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size() && t <= text.size();
}

ExtensionMatcher::ExtensionMatcher(const QStringList& extensions) {
    std::string folded;
    for (const QString& extension : extensions) {
        const QByteArray utf8 = extension.toUtf8();
        foldName(std::string_view(utf8.constData(), size_t(utf8.size())), folded);
        if (folded.find_first_of("*?.") == std::string::npos)
            ++plain_[folded];
        else
            patterns_.push_back("*." + folded);
    }
}

int ExtensionMatcher::matchesRaw(std::string_view name, std::string& scratch) const {
    if (!patterns_.empty()) {
        foldName(name, scratch);
        return matches(scratch);
    }
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return 0;
    foldName(name.substr(dot + 1), scratch);
    const auto it = plain_.find(scratch);
    return it == plain_.end() ? 0 : it->second;
}

int ExtensionMatcher::matches(std::string_view foldedName) const {
    int count = 0;
    if (!plain_.empty()) {
        const size_t dot = foldedName.rfind('.');
        if (dot != std::string_view::npos) {
            // Heterogeneous lookup needs C++20 transparent hashing; a small copy is cheaper
            // to write and the extension is short.
            thread_local std::string key;
            key.assign(foldedName.substr(dot + 1));
            const auto it = plain_.find(key);
            if (it != plain_.end()) count += it->second;
        }
    }
    for (const std::string& pattern : patterns_)
        if (globMatch(pattern, foldedName)) ++count;
    return count;
}

} // namespace zarvi::catalogue
