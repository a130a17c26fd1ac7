// USER32 stand-in: modal dialogs made from the script's DIALOG resources.
// The core keeps what each control holds and talks to the dialog procedure;
// the toolkit shows the dialog and feeds back what the user types and
// presses; a test handler can work the dialog instead.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/standin/dialog_model.h"
#include "platform/standin/toolkit.h"
#include "platform/standin/window.h"
#include "platform/testing.h"
#include "text/utf8.h"

namespace standin {

int RunningDialog::indexOf(int id) const {
  for (std::size_t i = 0; i < form.controls.size(); ++i)
    if (form.controls[i].id == id) return static_cast<int>(i);
  return -1;
}

namespace {

struct DialogState {
  std::vector<RunningDialog*> running;  // innermost last
  std::vector<std::unique_ptr<RunningDialog>> modeless;  // oldest first
  DialogHandler handler;
};

DialogState& state() {
  static DialogState s;
  return s;
}

// Every dialog open, modal and modeless.
std::vector<RunningDialog*> openNow() {
  std::vector<RunningDialog*> all = state().running;
  for (const auto& d : state().modeless) all.push_back(d.get());
  return all;
}

RunningDialog* dialogOf(HWND handle) {
  for (RunningDialog* d : openNow())
    if (d->handle == handle) return d;
  return nullptr;
}

// The dialog and the index of the control whose handle this is.
RunningDialog* controlOf(HWND handle, int& index) {
  for (RunningDialog* d : openNow())
    for (std::size_t i = 0; i < d->controls.size(); ++i)
      if (d->controls[i] == handle) {
        index = static_cast<int>(i);
        return d;
      }
  return nullptr;
}

const char* classOf(DialogControl::Kind kind) {
  switch (kind) {
    case DialogControl::Kind::edit:
      return "Edit";
    case DialogControl::Kind::label:
      return "Static";
    default:
      return "Button";
  }
}

// A window record for a dialog or a control: it has no procedure of its own
// and is never shown by itself (the toolkit shows the whole dialog).
HWND makeRecord(const char* className, const std::string& caption, HINSTANCE instance) {
  auto record = std::make_unique<HWND__>();
  record->className = className;
  record->caption = caption;
  record->instance = instance;
  record->created = true;
  record->visible = true;
  HWND handle = record.get();
  allWindows().push_back(std::move(record));
  return handle;
}

// The dialog of the resource `templateName` with its records, as it opens;
// false, said on stderr under `caller`'s name, when there is none.
bool makeDialog(HINSTANCE instance, LPCSTR templateName, DLGPROC proc, RunningDialog& d,
                const char* caller) {
  std::string error;
  if (!parseDialogResource(programResourceFiles(), templateName, d.form, &error)) {
    std::fprintf(stderr, "%s: %s\n", caller, error.c_str());
    return false;
  }
  d.proc = proc;
  d.handle = makeRecord("#32770", d.form.caption, instance);
  for (const DialogControl& c : d.form.controls) {
    d.controls.push_back(makeRecord(classOf(c.kind), c.text, instance));
    d.texts.push_back(c.kind == DialogControl::Kind::edit ? std::string() : c.text);
    d.enabled.push_back(true);
    d.limits.push_back(30000);  // an edit field's first limit in Win32
  }
  return true;
}

void notify(RunningDialog& d, int index, WORD code) {
  const int id = d.form.controls[static_cast<std::size_t>(index)].id;
  d.proc(d.handle, WM_COMMAND, MAKEWPARAM(id, code),
         reinterpret_cast<LPARAM>(d.controls[static_cast<std::size_t>(index)]));
}

bool isEdit(const RunningDialog& d, int index) {
  return d.form.controls[static_cast<std::size_t>(index)].kind == DialogControl::Kind::edit;
}

}  // namespace

namespace feed {

void dialogText(RunningDialog& d, int index, const std::string& text) {
  if (d.ended || index < 0 || index >= static_cast<int>(d.texts.size()) || !isEdit(d, index))
    return;
  const std::size_t limit = static_cast<std::size_t>(d.limits[static_cast<std::size_t>(index)]);
  // The limit counts characters, as the user sees them, not UTF-8 bytes.
  d.texts[static_cast<std::size_t>(index)] = text.substr(0, utf8PrefixBytes(text, limit));
  notify(d, index, EN_CHANGE);
}

void dialogCommand(RunningDialog& d, int id) {
  if (d.ended) return;
  const int index = d.indexOf(id);
  // Escape and the close box mean Cancel, with or without a Cancel button.
  if (index < 0) {
    if (id == IDCANCEL) d.proc(d.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  if (!d.enabled[static_cast<std::size_t>(index)] || isEdit(d, index)) return;
  notify(d, index, BN_CLICKED);
}

}  // namespace feed

DialogDriver::DialogDriver(RunningDialog& dialog) : dialog_(dialog) {}

std::string DialogDriver::caption() const {
  return dialog_.form.caption;
}

std::string DialogDriver::text(int id) const {
  const int i = dialog_.indexOf(id);
  return i < 0 ? std::string() : dialog_.texts[static_cast<std::size_t>(i)];
}

bool DialogDriver::enabled(int id) const {
  const int i = dialog_.indexOf(id);
  return i >= 0 && dialog_.enabled[static_cast<std::size_t>(i)];
}

void DialogDriver::type(int id, const std::string& text) {
  feed::dialogText(dialog_, dialog_.indexOf(id), text);
}

void DialogDriver::press(int id) {
  feed::dialogCommand(dialog_, id);
}

bool DialogDriver::ended() const {
  return dialog_.ended;
}

void setDialogHandler(DialogHandler handler) {
  state().handler = std::move(handler);
}

std::vector<DialogDriver> openDialogs() {
  std::vector<DialogDriver> drivers;
  for (const auto& d : state().modeless) drivers.emplace_back(*d);
  return drivers;
}

void forgetModelessDialogs() {
  for (const auto& d : state().modeless) toolkit().hideDialog(*d);
  state().modeless.clear();
}

bool destroyModelessDialog(HWND window) {
  auto& all = state().modeless;
  const auto it = std::find_if(all.begin(), all.end(),
                               [&](const auto& d) { return d->handle == window; });
  if (it == all.end()) return false;
  // Out of the list first: the procedure may not reach it again.
  std::unique_ptr<RunningDialog> d = std::move(*it);
  all.erase(it);
  d->ended = true;
  toolkit().hideDialog(*d);
  d->proc(d->handle, WM_DESTROY, 0, 0);
  d->handle->destroyed = true;
  d->handle->visible = false;
  for (HWND c : d->controls) c->destroyed = true;
  return true;
}

}  // namespace standin

using standin::RunningDialog;

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
  if (!proc) return -1;
  RunningDialog d;
  if (!standin::makeDialog(instance, templateName, proc, d, "DialogBoxParamA")) return -1;
  standin::state().running.push_back(&d);

  proc(d.handle, WM_INITDIALOG, 0, param);
  if (!d.ended) {
    if (standin::state().handler) {
      standin::DialogDriver driver(d);
      standin::state().handler(driver);
    } else {
      standin::toolkit().runDialog(standin::isLiveWindow(owner) ? owner : nullptr, d);
    }
  }
  // A dialog nobody answered is cancelled, as closing it would.
  if (!d.ended) standin::feed::dialogCommand(d, IDCANCEL);
  if (!d.ended) {
    d.ended = true;
    d.result = IDCANCEL;
  }

  standin::state().running.pop_back();
  d.handle->destroyed = true;
  for (HWND c : d.controls) c->destroyed = true;
  return d.result;
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
  if (!proc) return nullptr;
  auto made = std::make_unique<RunningDialog>();
  RunningDialog& d = *made;
  if (!standin::makeDialog(instance, templateName, proc, d, "CreateDialogParamA")) return nullptr;
  standin::state().modeless.push_back(std::move(made));
  proc(d.handle, WM_INITDIALOG, 0, param);
  HWND handle = d.handle;
  // The procedure may have destroyed it already.
  if (standin::dialogOf(handle))
    standin::toolkit().showDialog(standin::isLiveWindow(owner) ? owner : nullptr, d);
  return handle;
}

// The toolkit hands a shown dialog's keys and clicks to the core itself;
// here only what was sent to the dialog's own windows is taken.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!msg || !standin::dialogOf(dialog)) return FALSE;
  int index = 0;
  return msg->hwnd == dialog || standin::controlOf(msg->hwnd, index) == standin::dialogOf(dialog)
             ? TRUE
             : FALSE;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  RunningDialog* d = standin::dialogOf(dialog);
  if (!d) return FALSE;
  d->ended = true;
  d->result = result;
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  RunningDialog* d = standin::dialogOf(dialog);
  const int i = d ? d->indexOf(id) : -1;
  return i < 0 ? nullptr : d->controls[static_cast<std::size_t>(i)];
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  RunningDialog* d = standin::dialogOf(dialog);
  const int i = d ? d->indexOf(id) : -1;
  if (i < 0) return FALSE;
  d->texts[static_cast<std::size_t>(i)] = text ? text : "";
  standin::toolkit().dialogChanged(*d, i);
  // An edit field tells its dialog of every change, the program's own too.
  if (standin::isEdit(*d, i)) standin::notify(*d, i, EN_CHANGE);
  return TRUE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
  RunningDialog* d = standin::dialogOf(dialog);
  const int i = d ? d->indexOf(id) : -1;
  if (!text || size <= 0) return 0;
  const std::string value = i < 0 ? std::string() : d->texts[static_cast<std::size_t>(i)];
  // A short buffer takes whole characters only.
  const std::size_t n = utf8FittingBytes(value, static_cast<std::size_t>(size - 1));
  std::memcpy(text, value.data(), n);
  text[n] = '\0';
  return static_cast<UINT>(n);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM) {
  RunningDialog* d = standin::dialogOf(dialog);
  const int i = d ? d->indexOf(id) : -1;
  if (i < 0) return 0;
  if (message == EM_LIMITTEXT && standin::isEdit(*d, i)) {
    d->limits[static_cast<std::size_t>(i)] =
        wParam == 0 || wParam > 0x7FFFFFFE ? 0x7FFFFFFE : static_cast<int>(wParam);
    standin::toolkit().dialogChanged(*d, i);
  }
  return 0;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  int i = 0;
  RunningDialog* d = standin::controlOf(window, i);
  if (!d) return FALSE;
  const bool wasDisabled = !d->enabled[static_cast<std::size_t>(i)];
  d->enabled[static_cast<std::size_t>(i)] = enable != FALSE;
  standin::toolkit().dialogChanged(*d, i);
  return wasDisabled;
}
