// Words written for a shell come back from it exactly, with nothing run;
// what cannot be written safely for Windows' shells is refused.

#include "text/shell_words.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "text/shown_text.h"

namespace {

// Between them the entries hold what sh could act on, drop or split: quotes, substitutions, globs,
// a leading dash, line breaks and multi-byte text.
const char* const hostileWords[] = {
    "plain",
    "",
    "a b",
    "it's",
    "'",
    "''\\''",
    "\"double\"",
    "$(touch PWNED)",
    "`touch PWNED`",
    "!x !! !-1",
    "%PATH% %",
    "^caret^",
    "semi;colon&amp|pipe>out<in",
    "line\nbreak\r\n",
    "tab\there",
    "\xC3\xA9t\xC3\xA9 \xE2\x80\xAE",
    "~ ~root *.csv ? [a] {a,b}",
    "=equals",
    "back\\slash\\",
    "# not a comment",
    "-n",
};

// What sh prints for `printf %s WORD`, run in an empty folder.
std::string throughSh(const std::string& written, const std::filesystem::path& folder) {
  // The && chain keeps the word from being run elsewhere if cd fails. The second printf expands
  // its * only after the word has been read, so a file made by touch PWNED would turn the ending
  // |* into |PWNED.
  const std::string line =
      "cd '" + folder.string() + "' && printf %s " + written + " && printf '|%s' *";
  std::FILE* p = ::popen(line.c_str(), "r");
  // Every expected text ends in |*, so this one fails the comparison instead of passing for
  // output.
  if (!p) return "(no shell)";
  std::string out;
  char buffer[256];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  ::pclose(p);
  return out;
}

}  // namespace

TEST(ShellWords, ShReadsEveryPosixWordBackAsItIsAndRunsNothing) {
  // The process id keeps two runs at once out of each other's folder, which must start empty for
  // the * check.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("spirelle-words-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const char* word : hostileWords) {
    SCOPED_TRACE(word);
    // An empty folder: its "*" stays "*", and whatever the word ran shows.
    EXPECT_EQ(throughSh(posixShellWord(word), folder), std::string(word) + "|*");
  }
  std::filesystem::remove_all(folder);
}

TEST(ShellWords, WindowsWordsAreDoubleQuotedOrRefused) {
  const struct {
    const char* word;
    const char* written;  // null: refused
  } cases[] = {
      {"plain", "plain"},
      {"C:\\data\\wire.csv", "C:\\data\\wire.csv"},
      {"", "\"\""},
      {"96,96", "\"96,96\""},
      {"C:\\my data\\", "\"C:\\my data\\\\\""},
      {"a\\\\b c", "\"a\\\\b c\""},
      {"it's ^&|<>()!;", "\"it's ^&|<>()!;\""},
      {"\xC3\xA9t\xC3\xA9.csv", "\"\xC3\xA9t\xC3\xA9.csv\""},
      {"%PATH%.csv", nullptr},
      {"$(x).csv", nullptr},
      {"`x`.csv", nullptr},
      {"say \"x\"", nullptr},
      {"line\nbreak", nullptr},
      {"\x93quoted\x94", nullptr},
      // UTF-8: a letter whose bytes hold 0x91 to 0x94 is a letter; the
      // typographic quotes, which PowerShell reads as quotes, are refused.
      {"\u00D1and\u00FA \u0451.csv", "\"\u00D1and\u00FA \u0451.csv\""},
      {"\u201Cquoted\u201D", nullptr},
      {"it\u2019s.csv", nullptr},
      {"\u201Elow", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    std::string out, why;
    const bool written = windowsShellWord(c.word, out, why);
    EXPECT_EQ(written, c.written != nullptr) << why;
    if (c.written) {
      EXPECT_EQ(out, c.written);
    } else {
      EXPECT_NE(why.find("not take literally"), std::string::npos) << why;
    }
  }
  std::string out, why;
  EXPECT_FALSE(windowsShellWord("a%b", out, why));
  EXPECT_EQ(why, "it has \"%\", which the Windows command prompt or PowerShell would not take "
                 "literally");
  // A control character is named by its code point, so the message itself stays on one line.
  EXPECT_FALSE(windowsShellWord("a\nb", out, why));
  EXPECT_EQ(why, "it has U+000A, which the Windows command prompt or PowerShell would not take "
                 "literally");
}

TEST(ShownText, ControlCharactersAreEscapedTheRestShownAsTyped) {
  // Only the control or direction character is replaced: ESC followed by [31m becomes U+001B[31m
  // and no longer colours a terminal. Bytes that are not valid UTF-8, such as a lone E9 or the
  // cut-off E2 82, pass through as they are.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"plain s^2", "plain s^2"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82"},
      {"\xE2\x80\xAEs", "U+202Es"},
      {"a\nb\tc\x1B[31m", "aU+000AbU+0009cU+001B[31m"},
      {"\xC2\x85 \xE2\x81\xA6x", "U+0085 U+2066x"},
      {"\xE9t\xE9", "\xE9t\xE9"},
      {"\xC0\xAF \xED\xA0\x80 \xE2\x82", "\xC0\xAF \xED\xA0\x80 \xE2\x82"},
  };
  for (const auto& c : cases) EXPECT_EQ(shownText(c.text), c.shown) << c.text;
}
