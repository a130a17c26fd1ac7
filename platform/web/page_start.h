#pragma once

// What the browser's entry (app/main_web.cpp) needs of the page: the
// options of the page's address as arguments, and the page told when the
// program has ended.

#include <string>
#include <vector>

namespace web {

// The page address's options as the program's arguments (`--name=value`),
// each as UTF-8, every character as the address has it.
std::vector<std::string> pageArguments();

// What the page refused in its address (read by pageArguments), worded
// for it: "kappa: the value holds a control character (U+0000)"; empty when
// nothing was.
std::string pageAddressProblem();

// Makes the program's file system ready for the page: the entry that stands
// for the help page, which is served beside the page rather than kept in
// the program's own file system.
void preparePageFiles(const std::vector<std::string>& args);

// Tells the page that the program has ended with this code.
void programEnded(int code);

}  // namespace web
