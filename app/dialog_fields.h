#pragma once

#include <cstddef>
#include <string>

#include "platform/win32.h"

// The text of a dialog's edit field, read into a buffer of `bufferSize`
// bytes (the end included): a longer text comes cut to fit.
std::string dialogFieldText(HWND dialog, int id, std::size_t bufferSize);

// A field that holds a formula: room for one character more than the
// longest formula (a longer text is then refused as such, not cut into a
// formula the user never wrote), each up to 4 bytes of UTF-8.
std::string formulaFieldText(HWND dialog, int id);
