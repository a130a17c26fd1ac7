// Browser entry: the program proper starts as WinMain starts it, with
// the page's address options as its command line (quoted as Windows quotes
// arguments, so that each value stays one argument); when it returns the
// page says that the program has ended.

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "app/program_context.h"
#include "platform/web/page_start.h"
#include "spirelle_version.h"

int main() {
  // Everything the program knows, for as long as it runs; its address's
  // problem is known before the program starts.
  Program context;
  // Mistakes name the address's fields (kappa), not the options (--kappa).
  nameOptionsAsAddressFields();
  std::vector<std::string> args = web::pageArguments();
  context.addressProblem = web::pageAddressProblem();
  // ?version: the version in a box, and the page goes on.
  const auto version = std::find(args.begin(), args.end(), "--version");
  const bool showVersion = version != args.end();
  if (showVersion) args.erase(version);
  std::string commandLine = joinCommandLine(args);
  web::preparePageFiles(args);
  if (showVersion)
    MessageBoxA(nullptr, "Spirelle " SPIRELLE_VERSION, "Spirelle", MB_OK | MB_ICONINFORMATION);
  const int code =
      runProgram(context, GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
  web::programEnded(code);
  return code;
}
