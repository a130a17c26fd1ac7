// USER32 stand-in: WinHelp. The program's help file is, on this side, an
// HTML document ("name.HLP" is "name-help.html") beside the executable or
// where the installed program keeps it, opened in the desktop's viewer (by
// the toolkit) without a shell. A missing document is reported as the help
// viewer would, in its own message box.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/standin/toolkit.h"
#include "platform/testing.h"

namespace {

struct HelpState {
  standin::HelpHandler handler;
  std::vector<standin::HelpRequest> requests;
  std::string directory;  // the program's own; empty: the executable's
};

HelpState& state() {
  static HelpState s;
  return s;
}

std::filesystem::path executableDirectory() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error);
  return exe.parent_path();
}

// Only the file's own name counts, whatever directories the name carries.
// The document lies beside a program that was built and not installed; an
// installed program (PREFIX/bin) finds it in PREFIX/share/spirelle.
std::filesystem::path helpDocument(const char* helpFile) {
  std::string name = helpFile ? helpFile : "";
  name = name.substr(name.find_last_of("/\\") + 1);
  std::string stem = name.substr(0, name.rfind('.'));
  std::transform(stem.begin(), stem.end(), stem.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (stem.empty() || stem == "." || stem == "..") return {};
  const std::string document = stem + "-help.html";
  const std::filesystem::path program =
      state().directory.empty() ? executableDirectory() : std::filesystem::path(state().directory);
  const std::filesystem::path beside = program / document;
  const std::filesystem::path installed = program.parent_path() / "share" / "spirelle" / document;
  std::error_code error;
  if (!std::filesystem::is_regular_file(beside, error) &&
      std::filesystem::is_regular_file(installed, error))
    return installed;
  return beside;
}

// The file URL of an absolute path: every byte but the unreserved ones and
// the separators percent-encoded.
std::string fileUrl(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

}  // namespace

namespace standin {

void setHelpHandler(HelpHandler handler) {
  state().handler = std::move(handler);
}

const std::vector<HelpRequest>& helpRequests() {
  return state().requests;
}

void clearHelpRequests() {
  state().requests.clear();
}

void setHelpDirectory(const std::string& directory) {
  state().directory = directory;
}

}  // namespace standin

BOOL WinHelpA(HWND window, LPCSTR helpFile, UINT command, std::uintptr_t) {
  if (command == HELP_QUIT) return TRUE;
  const std::filesystem::path document = helpDocument(helpFile);
  std::error_code error;
  if (document.empty() || !std::filesystem::is_regular_file(document, error)) {
    const std::string text =
        "Cannot find the help document " +
        (document.empty() ? std::string(helpFile ? helpFile : "") : document.string()) + ".";
    MessageBoxA(window, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  const std::string urlText = fileUrl(document.string());
  state().requests.push_back({window, urlText});
  if (state().handler) return state().handler(urlText) ? TRUE : FALSE;

  switch (standin::toolkit().openDocument(window, document.string())) {
    case standin::DocumentOpened::opened:
      return TRUE;
    case standin::DocumentOpened::noDisplay:
      std::fprintf(stderr, "Help: %s\n", document.string().c_str());
      return FALSE;
    case standin::DocumentOpened::noViewer:
      break;
  }
  const std::string text = "No viewer could open the help document " + document.string() + ".";
  MessageBoxA(window, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

// The help document stands in for the help file itself, wherever it is.
void openHelpContents(HWND owner, const char* helpFile) {
  WinHelpA(owner, helpFile, HELP_CONTENTS, 0);
}
