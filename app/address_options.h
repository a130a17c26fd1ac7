#pragma once

// The browser page takes the program's options from its address
// (?kappa=1&tau=s). Its messages name the address's fields, not options of a
// command line that the page has none of.

#include <string>

// A mistake found in the address before the program reads it (a control
// character in a value): shown in place of the options' own check, which is
// then not made. Empty elsewhere.
extern std::string addressProblem;

// Whether the options came from a page's address: their mistakes are then
// worded for it.
extern bool optionsFromAddress;

// "--kappa: empty formula" as "kappa: empty formula", "unknown option
// --speed (...)" as "unknown field "speed" in the address (...)", and so on.
std::string addressWording(const std::string& problem);
