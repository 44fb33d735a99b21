#pragma once
// Starting another program without waiting for it, the way a shell request does: the answer is
// above 32 when the program was started and 32 or less when it was not.

#include <string>
#include <vector>

namespace zarvi::launch {

// The answer for a started program (the value a shell request usually gives).
inline constexpr int kStarted = 42;
// Answers for a program that could not be started.
inline constexpr int kNotFound = 2;
inline constexpr int kAccessDenied = 5;
inline constexpr int kOutOfMemory = 8;
inline constexpr int kFailed = 0;

// The folder of the running executable, without a trailing slash ("" when unknown).
std::string ownFolder();

// Starts `program` (a bare name) with `args` as its argument list, in a session of its own so
// that it outlives the caller, and does not wait. The program beside the running executable is
// preferred; otherwise PATH is searched. Arguments are passed byte for byte, never through a
// shell.
int startBesideOrOnPath(const std::string& program, const std::vector<std::string>& args);

} // namespace zarvi::launch
