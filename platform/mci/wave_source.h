#pragma once
// The source of the waves whose header our reader understood: filesrc ! wavparse in a bin
// whose output pad appears once wavparse has set the format on it. Playbin then finds raw
// sound at its source and plays it as it is, with no typefinder or decoder in between (a
// format that is not raw would get its decoder as from any source). Its URIs are the file's
// URI under the scheme "zarvi-wave".

#include <string>

namespace zarvi::mci {

// Registers the element once GStreamer runs; false when its parts are not installed.
bool registerWaveSource();

// The URI that plays `fileUri` (a file:// URI) through that source; `fileUri` itself while
// the element is not registered.
std::string waveSourceUri(const std::string& fileUri);

// The file:// URI that a URI of this source or of pushfilesrc stands for; others unchanged.
std::string fileUriOf(const std::string& uri);

} // namespace zarvi::mci
