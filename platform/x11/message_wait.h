// The message loop's wait on X: the table's PumpEvents and
// WaitForEventsUntil (window_system/back_end.h says what each does).
#pragma once

#include <cstdint>

void PumpDisplayEvents();
void WaitForEventsUntil(std::int64_t deadlineNs);
