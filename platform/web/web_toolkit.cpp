// The browser as the stand-in's toolkit: the page (platform/web/page/) shows
// the core's window as a caption line, an HTML menu bar, a canvas and two
// scroll bars, and queues what the user does; this file hands the core's
// state to the page and the page's input to the core.
//
// The program's loop never returns to the browser by itself. Under Asyncify
// the two calls that wait, for the next display frame and for a message box
// to be closed, unwind the program's stack into the browser and rewind it
// when the promise settles: the loop goes on where it stopped, as on Windows.

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/standin/toolkit.h"
#include "platform/web/web_loop.h"

// --- the page's side (platform/web/page/spirelle-ui.js) ----------------------

// clang-format off
EM_JS(void, jsSetCaption, (const char* text), { SpirelleUI.setCaption(UTF8ToString(text)); });
EM_JS(void, jsBuildMenuBar, (const char* json), {
  SpirelleUI.buildMenuBar(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, jsCheckMenuItem, (int id, int checked), { SpirelleUI.checkMenuItem(id, !!checked); });
EM_JS(void, jsSetScrollBar, (int bar, int min, int max, int pos), {
  SpirelleUI.setScrollBar(bar, min, max, pos);
});
EM_JS(void, jsClientSize, (int* out), {
  const s = SpirelleUI.clientSize();
  HEAP32[out >> 2] = s[0];
  HEAP32[(out >> 2) + 1] = s[1];
});
EM_JS(void, jsScreen, (int* out), {
  const v = [screen.width, screen.height, screen.availWidth, screen.availHeight];
  // A browser window can be larger than what the screen reports (a zoomed
  // page, a headless browser): the surface must still cover the page.
  v[0] = Math.max(v[0], innerWidth); v[1] = Math.max(v[1], innerHeight);
  v[2] = Math.max(v[2], innerWidth); v[3] = Math.max(v[3], innerHeight);
  for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = v[i] | 0;
});
EM_JS(void, jsPresent, (const void* pixels, int width, int height, int top, int bottom), {
  SpirelleUI.present(HEAPU8.buffer, pixels, width, height, top, bottom);
});
// One queued input event into out[0..3]; 0 when none waits.
EM_JS(int, jsTakeEvent, (int* out), {
  const e = SpirelleUI.takeEvent();
  if (!e) return 0;
  for (let i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = e[i] | 0;
  return 1;
});
EM_JS(int, jsHeld, (), { return SpirelleUI.held() ? 1 : 0; });
EM_JS(int, jsInModalLoop, (), { return SpirelleUI.inModalLoop() ? 1 : 0; });
EM_JS(int, jsFrameCount, (), { return SpirelleUI.frameCount(); });
EM_ASYNC_JS(void, jsWaitTurn, (int seen), { await SpirelleUI.waitTurn(seen); });
EM_ASYNC_JS(void, jsWaitInput, (int ms), { await SpirelleUI.waitInput(ms); });
EM_ASYNC_JS(int, jsMessageBox, (const char* caption, const char* text, int type), {
  return await SpirelleUI.messageBox(UTF8ToString(caption), UTF8ToString(text), type);
});
EM_JS(void, jsShowMessageBox, (const char* caption, const char* text, int type), {
  SpirelleUI.messageBox(UTF8ToString(caption), UTF8ToString(text), type);
});
EM_JS(void, jsOpenHelp, (const char* page), { SpirelleUI.openHelp(UTF8ToString(page)); });
// The name the user gave in the page's Save As box into out (size bytes at
// most, with its zero); its length, 0 when cancelled.
EM_ASYNC_JS(int, jsSaveAs, (const char* title, const char* name, char* out, int size), {
  const chosen = await SpirelleUI.saveAs(UTF8ToString(title), UTF8ToString(name));
  stringToUTF8(chosen, out, size);
  return lengthBytesUTF8(chosen);
});
EM_JS(void, jsCopyText, (const char* text), { SpirelleUI.copyText(UTF8ToString(text)); });
EM_JS(void, jsDownload, (const char* name, const void* bytes, int size), {
  SpirelleUI.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, jsOpenDialog, (const char* json), { SpirelleUI.openDialog(JSON.parse(UTF8ToString(json))); });
EM_JS(void, jsDialogChanged, (int index, const char* text, int enabled, int limit), {
  SpirelleUI.dialogChanged(index, UTF8ToString(text), !!enabled, limit);
});
// The next thing the user did in the dialog, waited for: out[0] 1 (the field
// at out[1] was edited) or 2 (the button with id out[1] was pressed).
EM_ASYNC_JS(void, jsDialogEvent, (int* out), {
  const e = await SpirelleUI.dialogEvent();
  HEAP32[out >> 2] = e[0];
  HEAP32[(out >> 2) + 1] = e[1];
});
// The field's text, one byte a character, into out[0..size); returns its length.
EM_JS(int, jsDialogFieldText, (int index, char* out, int size), {
  const text = SpirelleUI.dialogFieldText(index);
  const n = Math.min(text.length, size - 1);
  for (let i = 0; i < n; ++i) HEAPU8[out + i] = text.charCodeAt(i);
  if (size > 0) HEAPU8[out + n] = 0;
  return text.length;
});
EM_JS(void, jsCloseDialog, (), { SpirelleUI.closeDialog(); });
// clang-format on

namespace standin {

struct ShownWindow {
  // The client area as the canvas takes it (bytes R, G, B, A).
  std::vector<std::uint32_t> rgba;
  int width = 0;
  int height = 0;
  // Rows drawn into since the page last showed them.
  int dirtyTop = INT_MAX;
  int dirtyBottom = 0;
};

namespace {

// Event kinds of the page's queue.
enum : int {
  evChar = 1,
  evButton = 2,
  evCommand = 3,
  evScroll = 4,
  evSize = 5,
  evMove = 6,
  evWheel = 7
};

// The program's 8-bit text (Windows-1252's ASCII and Latin-1 part) as UTF-8.
std::string utf8(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void appendJsonString(std::string& out, const std::string& text) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (unsigned char c : utf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

void appendMenu(std::string& out, const HMENU__& menu) {
  out += '[';
  bool first = true;
  for (const MenuItem& item : menu.items) {
    if (!first) out += ',';
    first = false;
    out += "{\"text\":";
    appendJsonString(out, item.text);
    out += ",\"id\":" + std::to_string(item.id);
    if (item.checked) out += ",\"checked\":true";
    if (item.grayed) out += ",\"grayed\":true";
    if (item.separator) out += ",\"separator\":true";
    if (item.popup) {
      out += ",\"popup\":";
      appendMenu(out, *item.popup);
    }
    out += '}';
  }
  out += ']';
}

const char* dialogKind(DialogControl::Kind kind) {
  switch (kind) {
    case DialogControl::Kind::edit:
      return "edit";
    case DialogControl::Kind::button:
      return "button";
    case DialogControl::Kind::defaultButton:
      return "default";
    case DialogControl::Kind::label:
      break;
  }
  return "label";
}

// The dialog's form and its controls' texts now, for the page.
std::string dialogJson(const RunningDialog& dialog) {
  std::string out = "{\"caption\":";
  appendJsonString(out, dialog.form.caption);
  out += ",\"width\":" + std::to_string(dialog.form.width);
  out += ",\"height\":" + std::to_string(dialog.form.height) + ",\"controls\":[";
  for (std::size_t i = 0; i < dialog.form.controls.size(); ++i) {
    const DialogControl& c = dialog.form.controls[i];
    if (i) out += ',';
    out += "{\"kind\":\"";
    out += dialogKind(c.kind);
    out += "\",\"id\":" + std::to_string(c.id) + ",\"text\":";
    appendJsonString(out, dialog.texts[i]);
    out += ",\"x\":" + std::to_string(c.x) + ",\"y\":" + std::to_string(c.y);
    out += ",\"width\":" + std::to_string(c.width) + ",\"height\":" + std::to_string(c.height);
    out += '}';
  }
  return out + "]}";
}

void showDialogControl(const RunningDialog& dialog, int index) {
  const std::size_t i = static_cast<std::size_t>(index);
  jsDialogChanged(index, utf8(dialog.texts[i]).c_str(), dialog.enabled[i] ? 1 : 0,
                  dialog.limits[i]);
}

// The window that the page shows: the program's one top-level window.
HWND pageWindow = nullptr;

// The page's display frames that have been given to the program's loop.
int framesGiven = 0;

// Input has been handed to the core since the program last waited: the
// program must look at its state again before it may sleep.
bool deliveredSinceWait = false;

// The browser calls the loop once per display frame (see web_loop.h): then
// nothing here may wait.
bool browserRunsLoop = false;

// A picture that Save As named and the program is to write: once it is
// there, the browser gets it as a download. Files live in the page's memory
// only, in one folder of their own.
const char downloadFolder[] = "/downloads";
std::string pendingDownload;

void handOverDownload() {
  if (pendingDownload.empty()) return;
  const std::string path = std::string(downloadFolder) + "/" + pendingDownload;
  std::ifstream in(path, std::ios::binary);
  if (in) {
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    jsDownload(pendingDownload.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  }
  // Written or not (the program has said why not), the file goes.
  in.close();
  std::remove(path.c_str());
  pendingDownload.clear();
}

// The last part of a name the user typed: no folders in the page's memory.
std::string baseName(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base == "." || base == "..") base.clear();
  return base;
}

void showScrollBar(HWND window, int bar) {
  const ScrollBarState& s = window->scroll[bar];
  jsSetScrollBar(bar, s.minPos, s.maxPos, s.pos);
}

// Shows the rows drawn since the last time, converted to the canvas's byte
// order: one pass over the changed rows, none in JavaScript.
void present(HWND window) {
  ShownWindow& shown = *window->shown;
  const Surface& client = window->client;
  const int w = std::min(window->clientWidth, client.width());
  const int h = std::min(window->clientHeight, client.height());
  const bool resized = w != shown.width || h != shown.height;
  if (resized) {
    shown.width = w;
    shown.height = h;
    shown.rgba.assign(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0), 0xFFFFFFFFu);
    shown.dirtyTop = 0;
    shown.dirtyBottom = h;
  }
  const int top = std::max(shown.dirtyTop, 0);
  const int bottom = std::min(shown.dirtyBottom, h);
  shown.dirtyTop = INT_MAX;
  shown.dirtyBottom = 0;
  if (client.empty() || w <= 0 || h <= 0 || (top >= bottom && !resized)) return;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* from = client.row(y);
    std::uint32_t* to = shown.rgba.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = from[x];  // 0xAARRGGBB: bytes B, G, R, A
      to[x] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
  }
  jsPresent(shown.rgba.data(), w, h, top, std::max(top, bottom));
}

void deliver(const int (&e)[4]) {
  deliveredSinceWait = true;
  HWND window = pageWindow;
  if (!isLiveWindow(window)) return;
  switch (e[0]) {
    case evChar: {
      // The page sends what the key typed; the core's TranslateMessage makes
      // the WM_CHAR of it. Characters beyond the program's 8-bit set type
      // nothing, as on a Windows of that code page.
      const int c = e[1];
      const WPARAM key = static_cast<WPARAM>(e[2]);
      const std::string typed = c > 0 && c < 256 ? std::string(1, static_cast<char>(c)) : "";
      feed::key(window, WM_KEYDOWN, key, 1, typed);
      feed::key(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u), "");
      break;
    }
    case evButton: {
      static const UINT downOf[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
      static const UINT upOf[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
      static const WPARAM keyOf[] = {MK_LBUTTON, MK_MBUTTON, MK_RBUTTON};
      const int button = e[1] & 0xFF;
      if (button > 2) break;
      const bool up = e[1] & 0x100;
      feed::mouse(window, up ? upOf[button] : downOf[button], up ? 0 : keyOf[button], e[2], e[3]);
      break;
    }
    case evMove:
      feed::mouse(window, WM_MOUSEMOVE, static_cast<WPARAM>(e[1]), e[2], e[3]);
      break;
    case evWheel: {
      // The pointer's screen position (the page's corner stands for the
      // screen's), x and y packed in one value.
      const int x = static_cast<std::int16_t>(e[3] & 0xFFFF);
      const int y = static_cast<std::int16_t>((e[3] >> 16) & 0xFFFF);
      feed::wheel(window, e[1], static_cast<WPARAM>(e[2]), x, y);
      break;
    }
    case evCommand:
      feed::menuCommand(window, static_cast<UINT>(e[1]));
      break;
    case evScroll:
      feed::scroll(window, e[1], e[2], e[3]);
      break;
    case evSize:
      feed::clientResized(window, std::max(e[1], 0), std::max(e[2], 0), false);
      break;
    default:
      break;
  }
}

// Hands every input event the page has queued to the core; true when there
// was one.
bool deliverWaiting() {
  int e[4];
  bool any = false;
  while (jsTakeEvent(e)) {
    deliver(e);
    any = true;
  }
  return any;
}

class WebToolkit final : public Toolkit {
 public:
  void openDisplay() override {}

  ScreenMetrics screenMetrics() override {
    int s[4] = {0, 0, 0, 0};
    jsScreen(s);
    ScreenMetrics m;
    m.width = s[0];
    m.height = s[1];
    m.workArea = RECT{0, 0, s[2], s[3]};
    m.dpiX = 96;  // CSS pixels are 96 to the inch
    m.dpiY = 96;
    m.scrollBarExtent = 17;  // as the page's style sheet draws them
    m.menuBarHeight = 20;
    m.captionHeight = 22;
    return m;
  }

  void showWindow(HWND window, int showMode) override {
    if (showMode == SW_HIDE || window->shown) return;
    // The page is one window: the first one shown takes it.
    if (isLiveWindow(pageWindow)) return;
    pageWindow = window;
    window->shown = new ShownWindow;
    jsSetCaption(utf8(window->caption).c_str());
    if (window->menu) {
      std::string json;
      appendMenu(json, *window->menu);
      jsBuildMenuBar(json.c_str());
    }
    showScrollBar(window, SB_HORZ);
    showScrollBar(window, SB_VERT);
    int size[2] = {0, 0};
    jsClientSize(size);
    feed::clientResized(window, size[0], size[1], true);
  }

  void forgetWindow(HWND window) override {
    delete window->shown;
    window->shown = nullptr;
    if (window == pageWindow) pageWindow = nullptr;
  }

  void clientChanged(HWND window, const RECT& area) override {
    ShownWindow& shown = *window->shown;
    shown.dirtyTop = std::min<int>(shown.dirtyTop, area.top);
    shown.dirtyBottom = std::max<int>(shown.dirtyBottom, area.bottom);
  }

  void scrollBarChanged(HWND window, int bar) override {
    if (window == pageWindow) showScrollBar(window, bar);
  }

  void menuItemChanged(const MenuItem& item) override {
    if (!item.popup && !item.separator) jsCheckMenuItem(static_cast<int>(item.id), item.checked);
  }

  void processEvents() override {
    handOverDownload();
    if (isLiveWindow(pageWindow) && pageWindow->shown) present(pageWindow);
    deliverWaiting();
  }

  // Nothing moves: the page wakes the program only for input (or when the
  // time is up).
  // Input handed over meanwhile may have changed what the program must do
  // (a scroll bar's request is sent to the window at once, with nothing
  // queued): then it looks again first.
  void waitForEvents(int milliseconds) override {
    processEvents();
    if (deliveredSinceWait || browserRunsLoop) {
      deliveredSinceWait = false;
      return;
    }
    jsWaitInput(milliseconds);
    deliverWaiting();
    deliveredSinceWait = false;
  }

  // A menu open or a scroll bar held: the core holds the frame steps, as
  // Windows' menu and tracking loops do. (When the browser runs the loop, the
  // pass itself holds them: nothing here may wait.)
  bool inModalLoop() override { return !browserRunsLoop && jsInModalLoop() != 0; }

  int messageBox(HWND, const std::string& text, const std::string& caption, UINT type) override {
    // What was drawn before the box shows behind it.
    if (isLiveWindow(pageWindow) && pageWindow->shown) present(pageWindow);
    if (browserRunsLoop) {
      // Cannot wait: the box stays up while the program goes on, holding
      // only the frame steps (inModalLoop) until it is closed.
      jsShowMessageBox(utf8(caption).c_str(), utf8(text).c_str(), static_cast<int>(type));
      return IDOK;
    }
    return jsMessageBox(utf8(caption).c_str(), utf8(text).c_str(), static_cast<int>(type));
  }

  // The dialog as an HTML dialog over the page; the program's loop waits in
  // here, as in Windows' own dialog loop, until the program ends it. When the
  // browser runs the loop nothing may wait: the dialog is then cancelled.
  void runDialog(HWND, RunningDialog& dialog) override {
    if (browserRunsLoop) return;
    if (isLiveWindow(pageWindow) && pageWindow->shown) present(pageWindow);
    jsOpenDialog(dialogJson(dialog).c_str());
    for (std::size_t i = 0; i < dialog.form.controls.size(); ++i)
      showDialogControl(dialog, static_cast<int>(i));
    std::string text;
    while (!dialog.ended) {
      int e[2] = {0, 0};
      jsDialogEvent(e);
      if (e[0] == 1 && e[1] >= 0 && static_cast<std::size_t>(e[1]) < dialog.texts.size()) {
        text.assign(static_cast<std::size_t>(jsDialogFieldText(e[1], nullptr, 0)) + 1, '\0');
        jsDialogFieldText(e[1], text.data(), static_cast<int>(text.size()));
        text.pop_back();
        feed::dialogText(dialog, e[1], text);
      } else if (e[0] == 2) {
        feed::dialogCommand(dialog, e[1]);
      }
    }
    jsCloseDialog();
  }

  // What the program put on the clipboard goes on the browser's too.
  void clipboardChanged(const std::string& text) override { jsCopyText(utf8(text).c_str()); }

  // The page's Save As box asks for a name; the program writes the file
  // into the page's memory and the next pass of its loop hands it to the
  // browser as a download. When the browser runs the loop nothing may wait:
  // the name offered is taken as it is.
  bool saveFileName(HWND, const std::string& title,
                    const std::vector<std::pair<std::string, std::string>>&, int&,
                    const std::string& name, std::string& chosen) override {
    handOverDownload();
    std::string given = baseName(name);
    if (!browserRunsLoop) {
      if (isLiveWindow(pageWindow) && pageWindow->shown) present(pageWindow);
      char typed[1024];
      const int n = jsSaveAs(utf8(title).c_str(), utf8(given).c_str(), typed, sizeof typed);
      if (n <= 0 || n >= static_cast<int>(sizeof typed)) return false;
      given = baseName(std::string(typed, static_cast<std::size_t>(n)));
    }
    if (given.empty()) return false;
    mkdir(downloadFolder, 0700);
    // A name without a type is a PNG picture, as in the desktop's dialog.
    if (given.find('.') == std::string::npos) given += ".png";
    pendingDownload = given;
    chosen = std::string(downloadFolder) + "/" + given;
    return true;
  }

  void dialogChanged(RunningDialog& dialog, int index) override {
    showDialogControl(dialog, index);
  }

  DocumentOpened openDocument(HWND, const std::string& path) override {
    // The help page is served beside the program's page, under its own name.
    const std::string page = path.substr(path.find_last_of('/') + 1);
    jsOpenHelp(utf8(page).c_str());
    return DocumentOpened::opened;
  }

  // The program's loop found nothing to do and is about to run a frame step:
  // the browser gets its turn until the next display frame, unless one has
  // come since the last step. Input that arrives meanwhile goes first (true:
  // look at the queue again).
  bool idle() override {
    if (isLiveWindow(pageWindow) && pageWindow->shown) present(pageWindow);
    if (browserRunsLoop) return false;
    for (;;) {
      const int frames = jsFrameCount();
      if (frames > framesGiven && !jsHeld()) {
        framesGiven = frames;
        return false;
      }
      jsWaitTurn(framesGiven);
      if (deliverWaiting()) return true;
    }
  }
};

}  // namespace

Toolkit& toolkit() {
  static WebToolkit layer;
  return layer;
}

}  // namespace standin

namespace web {

void letBrowserRunLoop() {
  standin::browserRunsLoop = true;
}

}  // namespace web
