#pragma once
// Pass-through elements that stop a streaming thread until released:
// "zarviblock" holds every buffer, as a parser that spins or a sink that never returns would;
// "zarvigate" holds its pipeline's own ASYNC_DONE in the thread that posts it. There the
// pipeline has committed its preroll and has not yet begun the change on to the state it was
// asked for: commands sent then meet that moment.

namespace blocking {

// Registers the element (once) and arms it: every buffer from now on blocks.
void registerAndArm();
// Lets every blocked (and later) buffer through.
void release();
// How many buffers are held inside the element right now.
int blockedNow();

} // namespace blocking

namespace asyncgate {

// Registers the element (once) and arms it.
void registerAndArm();
// Lets the held message (and every later one) through.
void release();
// How many ASYNC_DONE messages are held right now.
int heldNow();

} // namespace asyncgate
