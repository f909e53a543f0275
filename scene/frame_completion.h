// Waiting for a frame's drawing to be done before it is shown. Mesa's
// software rasteriser queues nearly the whole of a frame of millions of
// particles and draws it on its own threads, and the swap would wait for
// all of it without looking up; this wait looks at FrameAbandoned between
// short waits, so that a close during those seconds ends it.
#pragma once

// Waits until the rasteriser has drawn everything the current context was
// given. False when the frame was abandoned first: its drawing then goes on
// unseen, and nothing waits for it. True at once where the context offers no
// fences (the swap then waits as it always did).
bool AwaitFrameDrawn();
