#pragma once

#include <string>
#include <vector>

// What a page's fields held when the user turned to the other page; empty
// until then. A page opened again shows it instead of the curve in use.
struct CustomPageDraft {
  std::vector<std::string> fields;
};
