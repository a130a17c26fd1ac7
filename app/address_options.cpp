#include "app/address_options.h"

std::string addressProblem;
bool optionsFromAddress = false;

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

}  // namespace

std::string addressWording(const std::string& problem) {
  std::string text = problem;
  const std::string unknown = "unknown option --";
  if (text.compare(0, unknown.size(), unknown) == 0) {
    const std::size_t end = text.find(' ', unknown.size());
    const std::string name = text.substr(unknown.size(), end - unknown.size());
    return "unknown field \"" + name +
           "\" in the address (the fields are kappa, tau and curve, and help and version)";
  }
  for (const char* name : {"kappa", "tau", "curve", "help", "version"})
    replaceAll(text, std::string("--") + name, name);
  return text;
}
