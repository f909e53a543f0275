// The process-wide random source: integers uniform over 0 to 32767. Only the
// wandering values draw from it; the saver window object seeds it once per
// run with the calendar time.
#pragma once

// Largest integer the source hands out (15 bits).
constexpr int RandomSourceMax = 32767;

// Seeds the source; the same seed repeats the same sequence of draws.
void SeedRandomSource(unsigned int seed);

// Returns the next integer of the source, from 0 to RandomSourceMax.
int DrawRandom15();
