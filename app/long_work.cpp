#include "app/long_work.h"

#include <cstdio>
#include <utility>

#include "app/menu_ids.h"

namespace {

int delayForTests = -1;

std::uint32_t delayMs() {
  return delayForTests >= 0 ? static_cast<std::uint32_t>(delayForTests) : longWorkDelayMs;
}

// The one piece of long work under way: the box's procedure reaches it.
LongWork* running = nullptr;

// Messages are looked at this often: the box answers at once, and the work
// is not slowed by the looking (a page's look waits for its next frame).
constexpr std::uint32_t pumpIntervalMs = 50;

INT_PTR CALLBACK progressProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL && running) running->cancel();
      return TRUE;
    default:
      return FALSE;
  }
}

// What the user does to the windows while the work runs, which waits.
bool isInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_COMMAND ||
         message == WM_DROPFILES;
}

}  // namespace

void setLongWorkDelay(int milliseconds) {
  delayForTests = milliseconds;
}

LongWork::LongWork(HWND owner, std::string what) : owner_(owner), what_(std::move(what)) {
  if (!running) running = this;
}

LongWork::~LongWork() {
  if (box_) {
    // The owner first, so that it has the focus again when the box goes.
    EnableWindow(owner_, TRUE);
    DestroyWindow(box_);
  }
  if (running == this) running = nullptr;
  // What waited for the work to stop.
  if (closeAsked_ && IsWindow(owner_)) PostMessageA(owner_, WM_CLOSE, 0, 0);
  if (quitAsked_) PostQuitMessage(quitCode_);
}

bool LongWork::goOn(double fraction) {
  if (cancelled_ || running != this || delayForTests == longWorkNever) return !cancelled_;
  // Work that asks is already longer than a moment: the clock starts here,
  // so that short work never reads it.
  const std::uint32_t now = millisecondClock();
  if (!timing_) {
    timing_ = true;
    start_ = now;
  }
  if (!box_) {
    if (now - start_ < delayMs()) return true;
    box_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PROGRESS), owner_,
                              progressProc, 0);
    // As under a modal dialog, the owner takes no input meanwhile (its close
    // box, its menu and its scroll bars wait too); what a toolkit still
    // hands it is dropped below.
    if (box_) EnableWindow(owner_, FALSE);
  } else if (now - lastPump_ < pumpIntervalMs) {
    return true;
  }
  lastPump_ = now;
  const int percent = fraction <= 0.0 ? 0 : fraction >= 1.0 ? 100 : static_cast<int>(fraction * 100.0);
  if (box_ && percent != shownPercent_) {
    shownPercent_ = percent;
    char text[160];
    std::snprintf(text, sizeof text, "%s: %d %% done.", what_.c_str(), percent);
    SetDlgItemTextA(box_, IDC_PROGRESS_TEXT, text);
  }
  pump();
  return !cancelled_;
}

void LongWork::pump() {
  MSG msg;
  while (!cancelled_ && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quitAsked_ = true;
      quitCode_ = static_cast<int>(msg.wParam);
      cancelled_ = true;
      break;
    }
    if (box_ && IsDialogMessageA(box_, &msg)) continue;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      cancelled_ = true;
      break;
    }
    if (msg.message == WM_CLOSE) {
      closeAsked_ = true;
      cancelled_ = true;
      break;
    }
    if (isInput(msg.message)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
