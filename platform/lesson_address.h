#pragma once

// Where the program is a web page, its address holds the lesson: the
// program hands over the query part (`?type=helix&steps=300...`, its fields
// the window program's options) whenever what it shows has changed, and
// the page puts it into its address without a new history entry. Elsewhere
// the address is nowhere and this does nothing.

#include <string>

void showLessonAddress(const std::string& query);
