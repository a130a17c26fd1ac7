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

// The copied command is text, UTF-8 on a POSIX system: a word with a byte
// that is not UTF-8 is refused, naming the byte, and every UTF-8 one is
// written as posixShellWord writes it.
TEST(ShellWords, APosixWordThatIsNotUtf8IsRefusedWithItsByte) {
  const struct {
    const char* word;
    const char* byte;  // null: written
  } cases[] = {
      {"caf\xE9.csv", "byte 0xE9"},
      {"\xFF", "byte 0xFF"},
      {"a\xC3", "byte 0xC3"},                 // cut short
      {"\xC0\xAF.csv", "byte 0xC0"},          // overlong
      {"x\xED\xA0\x80.csv", "byte 0xED"},     // a surrogate
      {"\xF4\x90\x80\x80", "byte 0xF4"},      // beyond U+10FFFF
      {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80.csv", nullptr},
      {"line\nbreak 'q'", nullptr},
  };
  for (const auto& c : cases) {
    std::string out, why;
    const bool written = shellWord(false, c.word, out, why);
    EXPECT_EQ(written, c.byte == nullptr) << c.word;
    if (written) {
      EXPECT_EQ(out, posixShellWord(c.word));
    } else {
      EXPECT_EQ(why, std::string("it has ") + c.byte +
                         ", which is not UTF-8: the copied text would hold another character in "
                         "its place");
    }
  }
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
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"plain s^2", "plain s^2"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82"},
      {"\xE2\x80\xAEs", "U+202Es"},
      {"a\nb\tc\x1B[31m", "aU+000AbU+0009cU+001B[31m"},
      {"\xC2\x85 \xE2\x81\xA6x", "U+0085 U+2066x"},
      {"\xE9t\xE9", "0xE9t0xE9"},
      {"\xC0\xAF \xED\xA0\x80 \xE2\x82", "0xC00xAF 0xED0xA00x80 0xE20x82"},
  };
  for (const auto& c : cases) EXPECT_EQ(shownText(c.text), c.shown) << c.text;
}

// The promise of the help page (Your own curve), range by range: each character of these is written
// as U+XXXX, the characters just outside them as themselves, and every byte
// that is not UTF-8 as 0xXX.
std::string utf8Of(unsigned code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

TEST(ShownText, EveryCharacterTheReadmePromisesIsEscapedAndItsNeighboursAreNot) {
  const struct {
    unsigned first, last;
  } promised[] = {
      {0x0000, 0x001F}, {0x007F, 0x009F}, {0x061C, 0x061C}, {0x200B, 0x200F},
      {0x2028, 0x202E}, {0x2060, 0x206F}, {0xFEFF, 0xFEFF},
  };
  char escaped[16];
  for (const auto& range : promised) {
    for (unsigned code = range.first; code <= range.last; ++code) {
      std::snprintf(escaped, sizeof escaped, "U+%04X", code);
      EXPECT_EQ(shownText("a" + utf8Of(code) + "b"), "a" + std::string(escaped) + "b") << escaped;
    }
    for (const unsigned beside : {range.first - 1, range.last + 1}) {
      if (range.first == 0 && beside == range.first - 1) continue;
      const std::string plain = "a" + utf8Of(beside) + "b";
      EXPECT_EQ(shownText(plain), plain) << std::hex << beside;
    }
  }
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    std::snprintf(escaped, sizeof escaped, "0x%02X", byte);
    EXPECT_EQ(shownText("a" + std::string(1, static_cast<char>(byte)) + "b"),
              "a" + std::string(escaped) + "b");
  }
}
