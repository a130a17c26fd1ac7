/*
 * Turns the command that reproduces the window's view into an address query and passes it on when
 * it changes. lessonQuery walks the words of viewCommandWords, keeps the options that the window
 * takes and encodes each field; publishLesson compares the result with the last one it sent.
 * Tumbling is added as a field only while it is off.
 */
#include "app/lesson_link.h"

#include <vector>

#include "app/options.h"
#include "app/view_command.h"
#include "platform/lesson_address.h"
#include "state/program_state.h"

std::string addressEncoded(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  const auto put = [&](unsigned char b) {
    out += '%';
    out += hex[b >> 4];
    out += hex[b & 15];
  };
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else if (c >= 0x80) {  // the program's text is Latin-1; an address's UTF-8
      // Two bytes of UTF-8 hold the character: 0xE9 gives 0xC3 and 0xA9, so %C3%A9.
      put(static_cast<unsigned char>(0xC0 | (c >> 6)));
      put(static_cast<unsigned char>(0x80 | (c & 0x3F)));
    } else {
      put(c);
    }
  }
  return out;
}

std::string lessonQuery(HWND window) {
  const std::vector<std::string> words = viewCommandWords(window, true);
  std::string query;
  // Word 0 is the renderer; then options, each with its value if it takes one.
  for (std::size_t i = 1; i < words.size(); ++i) {
    const OptionRow* row = findOption(words[i]);
    const bool valued = row && row->value == OptionValue::required && i + 1 < words.size();
    const std::string value = valued ? words[i + 1] : std::string();
    // Steps over the value before the row is judged, so that an option left out takes its value
    // with it.
    if (valued) ++i;
    if (!row || !(row->use & forWindow)) continue;  // the renderer's alone: size, output
    query += query.empty() ? "?" : "&";
    query += addressEncoded(words[i - (valued ? 1 : 0)].substr(2));
    if (valued) query += "=" + addressEncoded(value);
  }
  if (!tumbling) query += std::string(query.empty() ? "?" : "&") + "tumble=off";
  return query;
}

void publishLesson(HWND window) {
  static std::string last;
  std::string query = lessonQuery(window);
  if (query == last) return;
  last = std::move(query);
  showLessonAddress(last);
}
