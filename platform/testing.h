#pragma once

// Seams of the Win32 stand-in for tests and headless tools: answering message
// boxes without a person, reading what a window shows, making things fail.
// Only non-Windows builds have them.

#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace standin {

struct MessageBoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// Answers every MessageBoxA instead of a dialog; null restores the dialog.
// Every box asked for is recorded, whoever answers it.
using MessageBoxHandler = std::function<int(const MessageBoxRecord&)>;
void setMessageBoxHandler(MessageBoxHandler handler);
const std::vector<MessageBoxRecord>& messageBoxes();
void clearMessageBoxes();

// Forgets every window, class and queued message, and the quit request, so
// that a test starts from a program that has not created anything yet.
void resetWindows();

}  // namespace standin
