#pragma once
// "zarvigate": a pass-through element that, while armed, holds its pipeline's own ASYNC_DONE
// in the thread that posts it. There the pipeline has committed its preroll and has not yet
// begun the change on to the state it was asked for: commands sent then meet that moment.

namespace asyncgate {

// Registers the element (once) and arms it.
void registerAndArm();
// Lets the held message (and every later one) through.
void release();
// How many ASYNC_DONE messages are held right now.
int heldNow();

} // namespace asyncgate
