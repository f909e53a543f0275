// The hand-over from zorvane-hack to the preview it starts, spoken by both
// programs: `zorvane /p ID` followed by Key=value for each setting given (the
// value in the settings file's own text, encoded to stay one word), then
// FpsWord, DelayWord N, PaneSettingsWord and EndBySignalWord where they apply.
// The hack writes these words (hack/hack_arguments.h); the saver reads them
// (host/preview_words.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Shows the frame rate in a corner.
constexpr const char* FpsWord = "--fps";
// Followed by at least how many microseconds between frames.
constexpr const char* DelayWord = "--delay";
// A run that XScreenSaver started (its daemon or its settings program's
// preview pane): what the pane shows is what runs, so a setting the words
// leave out takes its default (the pane leaves out every control at its
// default).
constexpr const char* PaneSettingsWord = "--pane-settings";
// A run in a manager's window: a termination signal ends the saver by that
// signal once it has stored its settings, as the managers expect a hack to
// end.
constexpr const char* EndBySignalWord = "--end-by-signal";

// Writes a value's blanks, control bytes, DEL and per cent signs as %XX, so
// that the value stays one word when the saver's command line is joined
// with blanks (and one line in a message).
std::string EncodeHandOverValue(std::string_view value);
// The value as it was before EncodeHandOverValue: every %XX decoded (a per
// cent sign without two hex digits stays as it is), whole, not cut.
std::string DecodeHandOverValue(std::string_view text);

// A setting's word, Key=value with the value encoded.
std::string SettingHandOverWord(std::string_view key, std::string_view value);

// The saver's arguments for a preview in `window`: "zorvane", "/p", the id in
// decimal, then the words.
std::vector<std::string> PreviewArguments(unsigned long window, const std::vector<std::string>& words);
