// The platform's filter list turned into the file chooser's filter text.
#include "platform/dialogs/file_chooser_filter.h"

#include <string>
#include <vector>

namespace {

// One platform pattern list ("*.bmp;*.dib") in the chooser's pattern syntax.
std::string ChooserPatterns(const std::string& patterns) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string part = patterns.substr(start, end - start);
    // Trim blanks around each pattern.
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    if (part == "*.*") part = "*";  // the platform's "every file"
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  if (parts.empty()) return "*";
  if (parts.size() == 1) return parts[0];
  std::string joined = "{";
  for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? "," : "") + parts[i];
  return joined + "}";
}

// The description without a trailing "(...)" that only repeats the patterns.
std::string BareDescription(std::string description) {
  if (!description.empty() && description.back() == ')') {
    const std::size_t open = description.rfind('(');
    if (open != std::string::npos) description.erase(open);
  }
  description.erase(description.find_last_not_of(' ') + 1);
  return description;
}

}  // namespace

std::string FileChooserFilter(LPCSTR filter) {
  std::string out;
  if (filter == nullptr) return out;
  const char* p = filter;
  while (*p != '\0') {
    const std::string description = p;
    p += description.size() + 1;
    const std::string patterns = p;  // empty when the list ends after a description
    std::string bare = BareDescription(description);
    if (bare.empty()) bare = description;
    if (!out.empty()) out += '\t';
    out += bare + " (" + ChooserPatterns(patterns) + ")";
    if (patterns.empty()) break;
    p += patterns.size() + 1;
  }
  return out;
}
