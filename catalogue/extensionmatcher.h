#pragma once
// Matches file names against every accepted extension in one pass. An entry `e` stands for
// the pattern "*." + e, compared without regard to case; "*" and "?" in an entry are
// wildcards. A name that matches several entries counts once per entry, so the listing shows
// it as often as a search per extension would.

#include <QStringList>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarvi::catalogue {

// Case-folds a UTF-8 name into `out`: ASCII letters in place, anything else through Qt's
// case folding (only names with non-ASCII bytes pay for it).
void foldName(std::string_view name, std::string& out);

class ExtensionMatcher {
public:
    explicit ExtensionMatcher(const QStringList& extensions);

    // How many entries match `foldedName` (a name already passed through foldName).
    int matches(std::string_view foldedName) const;
    // The same for a name as it is on disk; folds only what the entries need to see (the
    // text after the last dot, unless there are wildcard entries). `scratch` is reused.
    int matchesRaw(std::string_view name, std::string& scratch) const;
    bool empty() const { return plain_.empty() && patterns_.empty(); }

private:
    // Entries without wildcards or dots: looked up by the text after the name's last dot.
    std::unordered_map<std::string, int> plain_;
    // The other entries as whole folded patterns ("*." + entry).
    std::vector<std::string> patterns_;
};

// Glob match of folded text against a folded pattern; "*" any run, "?" one character.
bool globMatch(std::string_view pattern, std::string_view text);

} // namespace zarvi::catalogue
