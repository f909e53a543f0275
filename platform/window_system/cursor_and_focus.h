// The cursor over our windows, as window creation sees it.
#pragma once

struct WindowRecord;

// Gives the window the cursor's state (hidden or shown) when it has not got
// it yet.
void ApplyCursorState(WindowRecord* record);
