#pragma once
// "zarviblock": a pass-through element whose streaming thread stops inside it until
// released, as a parser that spins or a sink that never returns would hold it.

namespace blocking {

// Registers the element (once) and arms it: every buffer from now on blocks.
void registerAndArm();
// Lets every blocked (and later) buffer through.
void release();
// How many buffers are held inside the element right now.
int blockedNow();

} // namespace blocking
