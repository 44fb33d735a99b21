#pragma once
// "zarvilatencysink": a clocked sink that tells as its position what a sound device does,
// what it has received less its latency, and whose drain at the end never completes (no EOS
// is posted): a play to a point then holds one buffer short of the stop.

namespace latency {

// Registers the element (once). Its "latency" property is in milliseconds.
void registerSink();

} // namespace latency
