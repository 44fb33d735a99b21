#pragma once
// The reader of .m3u play lists, a pure function over the list's text.

#include <string>
#include <vector>

namespace zarvi::mci {

// Entries of an .m3u list as absolute paths or URIs: comments and blank lines skipped,
// relative entries resolved from `folder`.
std::vector<std::string> playlistEntries(const std::string& text, const std::string& folder);

} // namespace zarvi::mci
