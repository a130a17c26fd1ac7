// Messages for a person leave the program as their UTF-8 bytes wherever the
// stream is not a console: pipes and files get exactly what was written.

#include "platform/console_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What the stream took, read back from its start.
std::string contents(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string read;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) read.append(buffer, n);
  return read;
}

TEST(ConsoleText, FilesAndPipesGetTheBytesUnchanged) {
  // Greek, an emoji, a stray lead byte, a byte that is never UTF-8, a zero.
  const std::string text = std::string("\xCE\xBA(s) = 2 \xF0\x9F\x98\x80 \xE9 \xFF end\n") +
                           std::string(1, '\0') + "after\n";
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs("before ", f);  // what the stream holds already stays in front
  EXPECT_TRUE(writeText(f, text));
  EXPECT_TRUE(printText(f, "spirelle-render: %s (%d)\n", "\xCE\xBA\xCF\x84", 7));
  EXPECT_EQ(contents(f), "before " + text + "spirelle-render: \xCE\xBA\xCF\x84 (7)\n");
  std::fclose(f);
}

TEST(ConsoleText, LongTextIsMadeWhole) {
  // Beyond the stack buffer printText starts with.
  const std::string long_text(5000, 'x');
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(printText(f, "<%s>%c", long_text.c_str(), '\n'));
  EXPECT_EQ(contents(f), "<" + long_text + ">\n");
  std::fclose(f);
}

TEST(ConsoleText, AStreamThatCannotTakeItIsReported) {
  std::FILE* f = std::fopen("/dev/null", "r");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(writeText(f, std::string("spirelle-render: \xCE\xBA\n")));
  EXPECT_FALSE(printText(f, "%s\n", "x"));
  std::fclose(f);
}

}  // namespace
