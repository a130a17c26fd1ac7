// Linux entry: the program proper starts at WinMain, as on Windows.

#include "app/program.h"

int main() {
  return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWDEFAULT);
}
