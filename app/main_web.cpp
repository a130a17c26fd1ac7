// Browser entry: the program proper starts at WinMain, as on Windows, with
// the page's address options as its command line (quoted as Windows quotes
// arguments, so that each value stays one argument); when it returns the
// page says that the program has ended.

#include <string>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/web/page_start.h"

int main() {
  // Mistakes name the address's fields (kappa), not the options (--kappa).
  nameOptionsAsAddressFields();
  std::string commandLine = joinCommandLine(web::pageArguments());
  web::preparePageFiles();
  const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
  web::programEnded(code);
  return code;
}
