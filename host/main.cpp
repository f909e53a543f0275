// Entry point. The saver's modes arrive with the start-up code; until then
// the program only says so.
#include <cstdio>

int main() {
  std::fputs("zorvane: the saver is not built yet\n", stderr);
  return 0;
}
