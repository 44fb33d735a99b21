#pragma once
// One media file examined before a device plays it: the checks of its path, then our own
// readers for MIDI and wave files, and GstDiscoverer (bounded) for the rest.

#include <string>

#include "platform/mci/media_facts.h"

namespace zarvi::mci {

struct ProbedMedia {
    MediaFacts facts;
    std::string uri; // what the pipeline plays
    int tempo = 0;   // MIDI: beats per minute of the first tempo event
};

// `given` is an absolute path or a URI. A path or file:// URI must name a readable, non-empty
// regular file (never a pipe or device, which could block the caller); other schemes go to
// the bounded discoverer. Returns 0 or 275 (no such file), 348 (unreadable), 296 (not a
// regular file, empty, damaged or unplayable).
int probeMedia(const std::string& given, ProbedMedia& out);

} // namespace zarvi::mci
