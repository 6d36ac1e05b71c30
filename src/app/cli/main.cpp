#include <cstdio>

int main() {
  std::fputs("usage: sweepline-cli COMMAND\n", stderr);
  return 2;
}
