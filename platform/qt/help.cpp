// USER32 stand-in: WinHelp. The program's help file is, on this side, an
// HTML document beside the executable ("name.HLP" is "name-help.html"),
// opened in the desktop's viewer without a shell. A missing document is
// reported as the help viewer would, in its own message box.

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/qt/internal.h"
#include "platform/testing.h"

namespace {

struct HelpState {
  standin::HelpHandler handler;
  std::vector<standin::HelpRequest> requests;
  std::string directory;  // empty: the executable's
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

// Only the file's own name counts: the document is always beside the
// program, whatever directories the name carries.
std::filesystem::path helpDocument(const char* helpFile) {
  std::string name = helpFile ? helpFile : "";
  name = name.substr(name.find_last_of("/\\") + 1);
  std::string stem = name.substr(0, name.rfind('.'));
  std::transform(stem.begin(), stem.end(), stem.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (stem.empty() || stem == "." || stem == "..") return {};
  const std::filesystem::path dir =
      state().directory.empty() ? executableDirectory() : std::filesystem::path(state().directory);
  return dir / (stem + "-help.html");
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
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(document.string()));
  const std::string urlText = url.toString().toStdString();
  state().requests.push_back({window, urlText});
  if (state().handler) return state().handler(urlText) ? TRUE : FALSE;

  if (!standin::application(true)) {
    std::fprintf(stderr, "Help: %s\n", document.string().c_str());
    return FALSE;
  }
  // xdg-open underneath, with the file as its one argument: no shell.
  if (QDesktopServices::openUrl(url)) return TRUE;
  const std::string text = "No viewer could open the help document " + document.string() + ".";
  MessageBoxA(window, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

// The help document stands in for the help file itself, wherever it is.
void openHelpContents(HWND owner, const char* helpFile) {
  WinHelpA(owner, helpFile, HELP_CONTENTS, 0);
}
