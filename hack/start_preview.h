// The one way zorvane-hack starts the saver: its preview mode in a window,
// with the hand-over words (settings/hand_over_words.h).
#pragma once

#include <string>
#include <vector>

// Replaces this process with `saver` /p ID words...; returns only when it
// cannot, having said why on the standard error.
void ExecPreview(const std::string& saver, unsigned long window, const std::vector<std::string>& words);
