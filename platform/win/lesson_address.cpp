#include "platform/lesson_address.h"

// A Windows program has no address.
void showLessonAddress(const std::string&) {}
