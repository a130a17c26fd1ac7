#include "platform/lesson_address.h"

#include "platform/standin/toolkit.h"

// The toolkit layer decides: the page's puts it into its address, the
// others have none.
void showLessonAddress(const std::string& query) {
  standin::toolkit().lessonAddressChanged(query);
}
