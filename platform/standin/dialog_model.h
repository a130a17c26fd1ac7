#pragma once

// The stand-in's dialogs: a DIALOG resource of the script as data, and the
// state of a dialog while DialogBoxParamA runs it. A toolkit shows a running
// dialog from this data and feeds the user's typing and clicks back
// (toolkit.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/standin/menu_model.h"
#include "platform/standin/win32_api.h"

namespace standin {

// One control of a DIALOG resource, in dialog units.
struct DialogControl {
  enum class Kind { label, edit, button, defaultButton };
  Kind kind = Kind::label;
  int id = 0;
  std::string text;  // a label's or button's text, with its & mark
  int x = 0, y = 0, width = 0, height = 0;
};

struct DialogTemplate {
  std::string caption;
  int width = 0, height = 0;  // dialog units
  std::vector<DialogControl> controls;
};

// Reads the DIALOG resource `name` (a string or a MAKEINTRESOURCE number)
// out of a resource script; false, with a reason in `error`, when there is
// none or the script is malformed.
bool parseDialogResource(const std::vector<ResourceFile>& files, LPCSTR name,
                         DialogTemplate& dialog, std::string* error);

// A dialog while it runs: its controls' handles, what they hold now, and
// whether the program has ended it.
struct RunningDialog {
  DialogTemplate form;
  HWND handle = nullptr;           // the dialog's own window
  std::vector<HWND> controls;      // one per control of `form`
  std::vector<std::string> texts;  // what each control shows now
  std::vector<bool> enabled;       // EnableWindow
  std::vector<int> limits;         // EM_LIMITTEXT, for edit fields
  DLGPROC proc = nullptr;
  bool ended = false;
  INT_PTR result = 0;

  // The index of the control with this id, or -1.
  int indexOf(int id) const;
};

// DestroyWindow of a modeless dialog's window: the dialog hears WM_DESTROY
// and is taken down; false for any other window.
bool destroyModelessDialog(HWND window);
// Every modeless dialog dropped unheard (resetWindows).
void forgetModelessDialogs();

}  // namespace standin
