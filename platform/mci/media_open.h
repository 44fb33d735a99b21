#pragma once
// What an open finds out before a device exists: the device type, the facts of the file (or
// of a play list's entries) and what its pipeline needs.

#include <string>

#include "platform/mci/device_items.h"
#include "platform/mci/player.h"

namespace zarvi::mci {

struct ExaminedMedia {
    DeviceFacts facts;
    PlayerSetup setup;
};

// `path` as the command gave it, `type` the "type" keyword's name or empty. Returns 0 or an
// MCI error code (263 unknown type or extension, 266 no soundfont, 275, 296, 348).
int examineMedia(const std::string& path, const std::string& type, ExaminedMedia& out);

struct Follower {
    std::string uri;       // "" when `path` cannot follow in the same pipeline
    std::string soundfont; // the synthesizer's, for a MIDI file
};

// What a play of `path` plays, when it is a local file of sound alone (sampled or MIDI) that
// can follow another in the same pipeline.
Follower follower(const std::string& path);

} // namespace zarvi::mci
