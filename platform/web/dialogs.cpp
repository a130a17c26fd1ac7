// Message boxes and the program's dialogs as HTML dialogs over the page,
// the help page in a new tab, and the browser's clipboard.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/web/web_layer.h"

// clang-format off
EM_ASYNC_JS(int, jsMessageBox, (const char* caption, const char* text, int type), {
  return await SpirelleUI.messageBox(UTF8ToString(caption), UTF8ToString(text), type);
});
EM_JS(void, jsShowMessageBox, (const char* caption, const char* text, int type), {
  SpirelleUI.messageBox(UTF8ToString(caption), UTF8ToString(text), type);
});
EM_JS(void, jsOpenHelp, (const char* page), { SpirelleUI.openHelp(UTF8ToString(page)); });
EM_JS(void, jsShowAddress, (const char* query, const void* file, int size), {
  SpirelleUI.showAddress(UTF8ToString(query), size >= 0 ? HEAPU8.slice(file, file + size) : null);
});
EM_JS(void, jsCopyText, (const char* text), { SpirelleUI.copyText(UTF8ToString(text)); });
EM_JS(void, jsOpenDialog, (const char* json, int modeless), {
  SpirelleUI.openDialog(JSON.parse(UTF8ToString(json)), !!modeless);
});
// What the user did in a modeless dialog, without waiting: 0 when nothing.
EM_JS(int, jsPendingDialogEvent, (int* out), {
  const e = SpirelleUI.pendingDialogEvent();
  if (!e) return 0;
  HEAP32[out >> 2] = e[0];
  HEAP32[(out >> 2) + 1] = e[1];
  return 1;
});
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
// The field's text as UTF-8, ended by a NUL, into out[0..size); returns the
// bytes it needs without the NUL.
EM_JS(int, jsDialogFieldText, (int index, char* out, int size), {
  const text = SpirelleUI.dialogFieldText(index);
  if (size > 0) stringToUTF8(text, out, size);
  return lengthBytesUTF8(text);
});
EM_JS(void, jsCloseDialog, (), { SpirelleUI.closeDialog(); });
// clang-format on

namespace standin::page {
namespace {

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

// One event of the dialog's, as the user made it, to the core.
void feedDialogEvent(RunningDialog& dialog, const int e[2], std::string& text) {
  if (e[0] == 1 && e[1] >= 0 && static_cast<std::size_t>(e[1]) < dialog.texts.size()) {
    text.assign(static_cast<std::size_t>(jsDialogFieldText(e[1], nullptr, 0)) + 1, '\0');
    jsDialogFieldText(e[1], text.data(), static_cast<int>(text.size()));
    text.pop_back();
    feed::dialogText(dialog, e[1], text);
  } else if (e[0] == 2) {
    feed::dialogCommand(dialog, e[1]);
  }
}

// The modeless dialog shown now, if any.
RunningDialog* modeless = nullptr;

}  // namespace

int messageBox(const std::string& text, const std::string& caption, UINT type) {
  // What was drawn before the box shows behind it.
  presentShown();
  if (browserRunsLoop()) {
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
void runDialog(RunningDialog& dialog) {
  if (browserRunsLoop()) return;
  presentShown();
  jsOpenDialog(dialogJson(dialog).c_str(), 0);
  for (std::size_t i = 0; i < dialog.form.controls.size(); ++i)
    showDialogControl(dialog, static_cast<int>(i));
  std::string text;
  while (!dialog.ended) {
    int e[2] = {0, 0};
    jsDialogEvent(e);
    feedDialogEvent(dialog, e, text);
  }
  jsCloseDialog();
}

// The page has one dialog element: a modeless dialog shows while no other
// does (the program drops the input that would open one meanwhile).
void showDialog(RunningDialog& dialog) {
  if (modeless) return;
  presentShown();
  modeless = &dialog;
  jsOpenDialog(dialogJson(dialog).c_str(), 1);
  for (std::size_t i = 0; i < dialog.form.controls.size(); ++i)
    showDialogControl(dialog, static_cast<int>(i));
}

void hideDialog(RunningDialog& dialog) {
  if (modeless != &dialog) return;
  modeless = nullptr;
  jsCloseDialog();
}

void deliverDialogEvents() {
  std::string text;
  int e[2] = {0, 0};
  while (modeless && !modeless->ended && jsPendingDialogEvent(e)) feedDialogEvent(*modeless, e, text);
}

void dialogChanged(RunningDialog& dialog, int index) { showDialogControl(dialog, index); }

DocumentOpened openHelp(const std::string& path) {
  // The help page is served beside the program's page, under its own name.
  const std::string page = path.substr(path.find_last_of('/') + 1);
  jsOpenHelp(utf8(page).c_str());
  return DocumentOpened::opened;
}

// What the program put on the clipboard goes on the browser's too.
void copyText(const std::string& text) { jsCopyText(utf8(text).c_str()); }

namespace {

// The value of the address's field `name`, its %XX decoded; empty without one.
std::string fieldValue(const std::string& query, const std::string& name) {
  const std::string key = name + "=";
  std::size_t at = 0;
  for (;;) {
    if (at >= query.size()) return std::string();
    if (query[at] == '?' || query[at] == '&') ++at;
    const std::size_t end = std::min(query.find('&', at), query.size());
    if (query.compare(at, key.size(), key) == 0) {
      std::string value;
      for (std::size_t i = at + key.size(); i < end; ++i) {
        const auto hex = [&](std::size_t k) {
          const char c = query[k];
          return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        if (query[i] == '%' && i + 2 < end && hex(i + 1) >= 0 && hex(i + 2) >= 0) {
          value += static_cast<char>(hex(i + 1) * 16 + hex(i + 2));
          i += 2;
        } else {
          value += query[i];
        }
      }
      return value;
    }
    at = end;
  }
}

// A sample file this large at most goes to the page to be packed into its
// address; the page keeps it there only when it packs into 4 kB.
constexpr long largestPackedFile = 256 * 1024;

}  // namespace

void showAddress(const std::string& query) {
  // A lesson on a file of the page's own folder carries the file itself.
  const std::string name = fieldValue(query, "curve");
  std::vector<char> bytes;
  bool file = false;
  if (!name.empty() && name.find('/') == std::string::npos) {
    if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
      char chunk[4096];
      std::size_t got = 0;
      while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0 &&
             bytes.size() + got <= static_cast<std::size_t>(largestPackedFile))
        bytes.insert(bytes.end(), chunk, chunk + got);
      file = got == 0 && !std::ferror(f);
      std::fclose(f);
    }
  }
  jsShowAddress(utf8(query).c_str(), bytes.data(), file ? static_cast<int>(bytes.size()) : -1);
}

}  // namespace standin::page
