// Reads MENU and DIALOG resources out of a resource script, the same text
// that the Windows build compiles, so that the menu and the dialogs have one
// source. What the script uses is understood: the preprocessor's #include,
// #define and #pragma, comments, LANGUAGE, MENU with MENUITEM, SEPARATOR and
// POPUP, DIALOG with its CAPTION and the text, edit and push-button controls
// (its other statements are passed over), strings with the \b and \t
// escapes. Anything else (conditional sections, other escapes, other
// resource types) is refused as unsupported with its line, as is anything
// malformed: a change to the script that this reader cannot follow must fail
// the build (the build checks the script), never be guessed at.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/standin/dialog_model.h"
#include "platform/standin/menu_model.h"

namespace standin {
namespace {

// The lexer assigns one of these kinds to each token, and the evaluator and parser branch on it.
// Keywords have no kind of their own: they arrive as identifiers and the parser compares their
// text, while a quoted word is a string and so can't be taken for a keyword.
enum class TokenKind { identifier, number, string, punctuation };

// Macro names stay unexpanded in the token stream and are resolved when a number is needed. The
// file and line do more than place errors: the parser uses them to tell where a statement ends,
// since line breaks leave no token.
struct Token {
  TokenKind kind;
  std::string text;  // identifier or punctuation as written; a string's bytes
  // Set for number tokens only; other kinds keep 0.
  long long value = 0;
  // Index into the list of resource files. It is needed beside the line because tokens of an
  // included file sit in the same stream and may have the same line number.
  int file = 0;
  int line = 0;
};

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char above 0x7F can have.
std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

bool isIdentifierStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// One object is shared by the lexer, preprocessor, evaluator and parser in place of exceptions.
// After a failure, functions return dummy values such as 0, so loops and callers must test
// failed() before they use a result.
class Failure {
 public:
  bool failed() const { return !message.empty(); }
  void fail(const std::string& what, int line) {
    // The first failure wins. Later ones are often just consequences of it, as callers run on for
    // a few steps with dummy values.
    if (message.empty()) message = "line " + std::to_string(line) + ": " + what;
  }
  std::string message;
};

// Splits text into tokens; strings get the script's escapes resolved.
class Lexer {
 public:
  Lexer(const std::string& text, int file, Failure& failure)
      : text_(text), file_(file), failure_(failure) {}

  // Tokens of one logical line of the script; false at the end of the text.
  bool nextLine(std::string& directive, std::vector<Token>& tokens, int& lineNumber) {
    directive.clear();
    tokens.clear();
    // Text that ends without a newline still gives its last line: that call returns true, and only
    // the next one finds nothing left and returns false.
    if (pos_ >= text_.size()) return false;
    // Taken before anything is read, because endLine() moves line_ on before the caller sees the
    // result.
    lineNumber = line_;
    skipBlanks();
    // A # starts a directive only as the first thing on a line that is outside a block comment.
    // Elsewhere it becomes an ordinary punctuation token.
    if (pos_ < text_.size() && text_[pos_] == '#' && !inComment_) {
      std::size_t end = text_.find('\n', pos_);
      if (end == std::string::npos) end = text_.size();
      // The directive goes back as raw text without its #, and the preprocessor runs a second
      // lexer over it. Tokens stay empty for such a line.
      directive = stripComment(text_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end;
      endLine();
      return true;
    }
    while (pos_ < text_.size() && !failure_.failed()) {
      if (inComment_) {
        std::size_t end = text_.find("*/", pos_);
        std::size_t newline = text_.find('\n', pos_);
        // The comment closes on this line only if its end comes before the next newline. Otherwise
        // the scan stops at the newline so that lines are still counted, and inComment_ carries
        // the open comment into the next call.
        if (end != std::string::npos && (newline == std::string::npos || end < newline)) {
          pos_ = end + 2;
          inComment_ = false;
          continue;
        }
        if (newline == std::string::npos) {
          pos_ = text_.size();
          return true;
        }
        // The newline itself is left for the test below, which ends the line in the usual way.
        pos_ = newline;
      }
      char c = text_[pos_];
      if (c == '\n') {
        endLine();
        return true;
      }
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (text_.compare(pos_, 2, "//") == 0) {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (text_.compare(pos_, 2, "/*") == 0) {
        inComment_ = true;
        pos_ += 2;
      } else if (c == '"') {
        tokens.push_back(stringToken());
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        tokens.push_back(numberToken());
      } else if (isIdentifierStart(c)) {
        std::size_t start = pos_;
        while (pos_ < text_.size() && isIdentifierChar(text_[pos_])) ++pos_;
        tokens.push_back(make(TokenKind::identifier, text_.substr(start, pos_ - start)));
      } else {
        // Punctuation is cut into single characters, so the evaluator and parser compare
        // one-character texts and a minus sign is never part of a number token.
        tokens.push_back(make(TokenKind::punctuation, std::string(1, c)));
        ++pos_;
      }
    }
    return true;
  }

 private:
  Token make(TokenKind kind, std::string text) {
    Token t{kind, std::move(text)};
    t.file = file_;
    t.line = line_;
    return t;
  }

  void endLine() {
    // At the end of the text there is no newline to step over, hence the test.
    if (pos_ < text_.size()) ++pos_;
    ++line_;
  }

  // Stops at a newline, unlike a general whitespace skip, so that an empty line is still returned
  // and counted as a line.
  void skipBlanks() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
      ++pos_;
  }

  static std::string stripComment(const std::string& s) {
    // npos is the largest value of its type, so min picks the earlier of the two markers and
    // yields npos only when neither occurs.
    std::size_t cut = std::min(s.find("//"), s.find("/*"));
    return cut == std::string::npos ? s : s.substr(0, cut);
  }

  // Reads decimal or 0x digits and then any L or U suffixes. For 0x1Fu the value goes 1, then 1 *
  // 16 + 15 = 31, and the u is skipped.
  Token numberToken() {
    std::size_t start = pos_;
    int base = 10;
    if (text_.compare(pos_, 2, "0x") == 0 || text_.compare(pos_, 2, "0X") == 0) {
      base = 16;
      pos_ += 2;
    }
    long long value = 0;
    // Catches a bare 0x, which has a prefix but no digit after it.
    bool digits = false;
    while (pos_ < text_.size()) {
      int d = std::isdigit(static_cast<unsigned char>(text_[pos_]))
                  ? text_[pos_] - '0'
                  : (base == 16 && std::isxdigit(static_cast<unsigned char>(text_[pos_]))
                         ? std::tolower(static_cast<unsigned char>(text_[pos_])) - 'a' + 10
                         : -1);
      if (d < 0) break;
      digits = true;
      // Digits past this bound are read but no longer added. A value below 2^40 times 16 plus 15
      // is still under 2^44, so long long can't overflow, and the capped value remains far above
      // the limits for ids and sizes.
      if (value < (1LL << 40)) value = value * base + d;
      ++pos_;
    }
    while (pos_ < text_.size() && (std::toupper(static_cast<unsigned char>(text_[pos_])) == 'L' ||
                                   std::toupper(static_cast<unsigned char>(text_[pos_])) == 'U'))
      ++pos_;
    // A letter, digit or underscore directly after the number, as in 12ab, makes it malformed
    // instead of starting a new token.
    if (!digits || (pos_ < text_.size() && isIdentifierChar(text_[pos_])))
      failure_.fail("malformed number", line_);
    Token t = make(TokenKind::number, text_.substr(start, pos_ - start));
    t.value = value;
    return t;
  }

  // Starts on the opening quote and leaves pos_ after the closing one. As the whole string is
  // consumed here, comment markers inside it are plain text.
  Token stringToken() {
    int startLine = line_;
    ++pos_;
    std::string bytes;
    while (true) {
      // A string can't run over the end of a line.
      if (pos_ >= text_.size() || text_[pos_] == '\n') {
        failure_.fail("unterminated string", startLine);
        break;
      }
      char c = text_[pos_++];
      if (c == '"') {
        // Two quotes in a row are refused here; otherwise the second would silently open another
        // string.
        if (pos_ < text_.size() && text_[pos_] == '"')
          failure_.fail("unsupported doubled quote in a string", startLine);
        break;
      }
      if (c != '\\' || pos_ >= text_.size()) {
        bytes += c;
        continue;
      }
      const char e = text_[pos_++];
      if (e == 'b') {
        bytes += '\b';  // the item goes to the right end of the menu bar
      } else if (e == 't') {
        bytes += '\t';  // the item's key follows
      } else {
        failure_.fail(std::string("unsupported escape \\") + e + " in a string", startLine);
        break;
      }
    }
    Token t = make(TokenKind::string, bytes);
    t.line = startLine;
    return t;
  }

  // A copy, so the lexer doesn't depend on how long the caller's text lives.
  const std::string text_;
  int file_;
  Failure& failure_;
  std::size_t pos_ = 0;
  int line_ = 1;
  // Kept between calls of nextLine, as a block comment can span lines.
  bool inComment_ = false;
};

using Macros = std::map<std::string, std::vector<Token>>;

// Integer expressions of ids: numbers, macros, ( ), unary - ~ !, and
// * / + - & | in C's precedence.
class Evaluator {
 public:
  // The position is the caller's own, by reference: evaluation moves it past the expression and
  // stops at the first token that can't continue it, such as a comma or a keyword. Depth counts
  // the macros being expanded.
  Evaluator(const std::vector<Token>& tokens, std::size_t& pos, const Macros& macros,
            Failure& failure, int depth = 0)
      : t_(tokens), pos_(pos), macros_(macros), failure_(failure), depth_(depth) {}

  // Each level below handles one precedence and calls the next tighter one for its operands. For 1
  // | 2 + 4 * 2, mulExpr gives 8, addExpr 10, and orExpr 1 | 10 = 11.
  long long expression() { return orExpr(); }

 private:
  const Token* peek() const { return pos_ < t_.size() ? &t_[pos_] : nullptr; }
  bool isPunct(const char* p) const {
    const Token* t = peek();
    return t && t->kind == TokenKind::punctuation && t->text == p;
  }
  // At the end of the tokens the last one's line is used, so that an error about something absent
  // still points near the place.
  int line() const { return peek() ? peek()->line : (t_.empty() ? 0 : t_.back().line); }

  long long orExpr() {
    long long v = andExpr();
    while (isPunct("|")) {
      ++pos_;
      v |= andExpr();
    }
    return v;
  }
  long long andExpr() {
    long long v = addExpr();
    while (isPunct("&")) {
      ++pos_;
      v &= addExpr();
    }
    return v;
  }
  long long addExpr() {
    long long v = mulExpr();
    // The loop, rather than recursion, groups from the left: 10 - 3 - 2 is 7 - 2 = 5.
    while (isPunct("+") || isPunct("-")) {
      bool plus = peek()->text == "+";
      ++pos_;
      long long r = mulExpr();
      v = plus ? v + r : v - r;
    }
    return v;
  }
  long long mulExpr() {
    long long v = unary();
    while (isPunct("*") || isPunct("/")) {
      bool times = peek()->text == "*";
      ++pos_;
      long long r = unary();
      // Returning here keeps the division below from running with a zero divisor, since recording
      // a failure doesn't by itself stop the evaluation.
      if (!times && r == 0) {
        failure_.fail("division by zero", line());
        return 0;
      }
      v = times ? v * r : v / r;
    }
    return v;
  }
  // Signs may be stacked, as each one recurses. The comma operator steps past the sign before its
  // operand is read. Work is in long long, so 0xFF & ~0x0F gives 0xF0.
  long long unary() {
    if (isPunct("-")) return ++pos_, -unary();
    if (isPunct("~")) return ++pos_, ~unary();
    if (isPunct("!")) return ++pos_, !unary();
    if (isPunct("+")) return ++pos_, unary();
    return primary();
  }
  long long primary() {
    const Token* t = peek();
    if (!t) {
      failure_.fail("number expected", line());
      return 0;
    }
    if (isPunct("(")) {
      ++pos_;
      long long v = orExpr();
      if (!isPunct(")"))
        failure_.fail("')' expected", line());
      else
        ++pos_;
      return v;
    }
    if (t->kind == TokenKind::number) return ++pos_, t->value;
    if (t->kind == TokenKind::identifier) {
      ++pos_;
      auto m = macros_.find(t->text);
      if (m == macros_.end()) {
        failure_.fail("unknown name " + t->text, t->line);
        return 0;
      }
      // Self-reference is recognised only by depth, which also catches macros that refer to each
      // other in a circle. An honest chain of names nested beyond this depth is refused too.
      if (depth_ > 32) {
        failure_.fail("macro " + t->text + " refers to itself", t->line);
        return 0;
      }
      std::size_t inner = 0;
      // The macro's body is evaluated on its own, with its own position, and its value is used as
      // a unit: with A as 1 + 2, A * 2 is 6.
      Evaluator e(m->second, inner, macros_, failure_, depth_ + 1);
      long long v = e.expression();
      // The whole body must be one expression; a macro defined as 5 6 would leave a token over. An
      // empty body has already failed with "number expected".
      if (inner != m->second.size())
        failure_.fail("macro " + t->text + " is not a number", t->line);
      return v;
    }
    failure_.fail("number expected", t->line);
    return 0;
  }
  const std::vector<Token>& t_;
  std::size_t& pos_;
  const Macros& macros_;
  Failure& failure_;
  int depth_;
};

// The preprocessor: gives the script's tokens with includes read in and the
// #defines collected.
class Preprocessor {
 public:
  Preprocessor(const std::vector<ResourceFile>& files, Failure& failure)
      : files_(files), failure_(failure) {}

  // Appends the tokens of one file, given by its index, to the shared list. An #include calls this
  // again before the outer lexer goes on, so included tokens land exactly where the directive
  // stood.
  void run(int file, int depth) {
    if (depth > 16) {
      failure_.fail("#include nested too deeply", 0);
      return;
    }
    Lexer lexer(files_[file].text, file, failure_);
    std::string directive;
    std::vector<Token> line;
    int lineNumber = 0;
    while (!failure_.failed() && lexer.nextLine(directive, line, lineNumber)) {
      if (!directive.empty()) {
        handleDirective(directive, file, lineNumber, depth);
        continue;
      }
      tokens.insert(tokens.end(), line.begin(), line.end());
    }
  }

  // Holds the complete script after run(). A parser refers to this list and to the macros rather
  // than copying them, so the preprocessor must outlive it.
  std::vector<Token> tokens;
  const Macros& macros() const { return macros_; }

 private:
  void handleDirective(const std::string& text, int file, int line, int depth) {
    std::vector<Token> tokens;
    Lexer lexer(text, file, failure_);
    std::string unused;
    int unusedLine;
    lexer.nextLine(unused, tokens, unusedLine);
    for (Token& t : tokens) t.line = line;
    if (failure_.failed() || tokens.empty()) return;
    const std::string& name = tokens[0].text;
    std::vector<Token> rest(tokens.begin() + 1, tokens.end());

    if (name == "define") {
      if (rest.empty() || rest[0].kind != TokenKind::identifier)
        return failure_.fail("#define without a name", line);
      // A later definition replaces an earlier one. Since the parser starts after all files are
      // read, each use sees the last definition, even a use that stands before it. The body may be
      // empty.
      macros_[rest[0].text] = std::vector<Token>(rest.begin() + 1, rest.end());
    } else if (name == "include") {
      include(rest, line, depth);
    } else if (name != "pragma") {
      // Conditional sections and the rest would need a whole preprocessor.
      failure_.fail("unsupported #" + name, line);
    }
  }

  void include(const std::vector<Token>& rest, int line, int depth) {
    std::string target;
    if (!rest.empty() && rest[0].kind == TokenKind::string) {
      target = rest[0].text;
    } else {
      // The lexer has split a name in angle brackets at its punctuation, so <windows.h> arrives as
      // <, windows, ., h and > and is joined again here.
      for (const Token& t : rest) {
        if (t.text == "<") continue;
        if (t.text == ">") break;
        target += t.text;
      }
    }
    // Only embedded files can be read; system headers give no menu, so an
    // unknown one is not an error (windres would find it, we need nothing).
    std::string base = target.substr(target.find_last_of("/\\") + 1);
    // Matches on the file name alone, with the directory dropped and case respected: both
    // res/ids.h and ids.h find a file named ids.h. Angle-bracket names are looked up here too.
    for (std::size_t i = 0; i < files_.size(); ++i) {
      std::string name = files_[i].name;
      if (name == base) return run(static_cast<int>(i), depth + 1);
    }
    // Only a quoted name that isn't found is an error; an angle-bracket one is passed over without
    // reading anything.
    if (!rest.empty() && rest[0].kind == TokenKind::string)
      failure_.fail("cannot find #include \"" + target + "\"", line);
  }

  const std::vector<ResourceFile>& files_;
  Failure& failure_;
  Macros macros_;
};

// The statements of the script.
class Parser {
 public:
  Parser(const std::vector<Token>& tokens, const Macros& macros, Failure& failure)
      : t_(tokens), macros_(macros), failure_(failure) {}

  // Parses the whole script and keeps the menu whose name matches.
  std::unique_ptr<HMENU__> findMenu(LPCSTR name) {
    // Windows passes a numeric resource id in the pointer itself, as a value below 0x10000. Such a
    // pointer must not be read as a string, so every use of the name depends on this flag.
    const bool numeric = reinterpret_cast<std::uintptr_t>(name) < 0x10000;
    const long long wantedId =
        numeric ? static_cast<long long>(reinterpret_cast<std::uintptr_t>(name)) : -1;
    const std::string wantedName = numeric ? std::string() : upper(name);
    std::unique_ptr<HMENU__> found;
    while (pos_ < t_.size() && !failure_.failed()) {
      // LANGUAGE and STRINGTABLE have to be tested before a name is read, or the word itself would
      // be taken for a resource's name.
      if (isKeyword("LANGUAGE")) {
        skipLine();
        continue;
      }
      if (isKeyword("STRINGTABLE"))  // the one resource without a name
        return failure_.fail("unsupported resource type STRINGTABLE", line()), nullptr;
      const Token nameToken = t_[pos_++];
      if (pos_ >= t_.size())
        return failure_.fail("resource type expected", nameToken.line), nullptr;
      const Token type = t_[pos_++];
      const std::string kind = type.kind == TokenKind::identifier ? upper(type.text) : "";
      if (kind == "MENU") {
        std::unique_ptr<HMENU__> menu = menuResource();
        if (failure_.failed()) return nullptr;
        // The first match is kept, but parsing goes on to the end, so an error anywhere in the
        // script makes the lookup fail even after the menu was found.
        if (!found && matches(nameToken, numeric, wantedId, wantedName)) found = std::move(menu);
      } else if (kind == "DIALOG" || kind == "DIALOGEX") {
        // Read through, so that the build's check of the script covers it.
        DialogTemplate unused;
        dialogResource(type, unused);
      } else {
        const std::string what =
            type.kind == TokenKind::string ? "\"" + type.text + "\"" : type.text;
        return failure_.fail("unsupported resource type " + what, type.line), nullptr;
      }
    }
    if (failure_.failed()) return nullptr;
    if (!found)
      failure_.fail(numeric ? "no MENU resource with that number"
                            : "no MENU resource named " + std::string(name),
                    0);
    return found;
  }

  // Parses the whole script and keeps the dialog whose name matches.
  bool findDialog(LPCSTR name, DialogTemplate& dialog) {
    const bool numeric = reinterpret_cast<std::uintptr_t>(name) < 0x10000;
    const long long wantedId =
        numeric ? static_cast<long long>(reinterpret_cast<std::uintptr_t>(name)) : -1;
    const std::string wantedName = numeric ? std::string() : upper(name);
    bool found = false;
    while (pos_ < t_.size() && !failure_.failed()) {
      if (isKeyword("LANGUAGE")) {
        skipLine();
        continue;
      }
      if (isKeyword("STRINGTABLE"))
        return failure_.fail("unsupported resource type STRINGTABLE", line()), false;
      const Token nameToken = t_[pos_++];
      if (pos_ >= t_.size()) return failure_.fail("resource type expected", nameToken.line), false;
      const Token type = t_[pos_++];
      const std::string kind = type.kind == TokenKind::identifier ? upper(type.text) : "";
      if (kind == "DIALOG" || kind == "DIALOGEX") {
        // A fresh template for each resource keeps a dialog that doesn't match out of the caller's
        // result.
        DialogTemplate read;
        dialogResource(type, read);
        if (failure_.failed()) return false;
        if (!found && matches(nameToken, numeric, wantedId, wantedName)) {
          dialog = std::move(read);
          found = true;
        }
      } else if (kind == "MENU") {
        menuResource();
      } else {
        const std::string what =
            type.kind == TokenKind::string ? "\"" + type.text + "\"" : type.text;
        return failure_.fail("unsupported resource type " + what, type.line), false;
      }
    }
    if (failure_.failed()) return false;
    if (!found)
      failure_.fail(numeric ? "no DIALOG resource with that number"
                            : "no DIALOG resource named " + std::string(name),
                    0);
    return found;
  }

 private:
  // The word must be given in capitals, as only the token's text is converted. Keywords in the
  // script thus match in any case.
  bool isKeyword(const char* word) const {
    return pos_ < t_.size() && t_[pos_].kind == TokenKind::identifier &&
           upper(t_[pos_].text) == word;
  }
  bool isPunct(const char* p) const {
    return pos_ < t_.size() && t_[pos_].kind == TokenKind::punctuation && t_[pos_].text == p;
  }
  bool isBegin() const { return isKeyword("BEGIN") || isPunct("{"); }
  bool isEnd() const { return isKeyword("END") || isPunct("}"); }
  int line() const { return pos_ < t_.size() ? t_[pos_].line : (t_.empty() ? 0 : t_.back().line); }
  bool sameLine(const Token& a) const {
    return pos_ < t_.size() && t_[pos_].file == a.file && t_[pos_].line == a.line;
  }

  // Needs a current token. It drops tokens up to the next line, so a skipped statement must fit on
  // one line: the parser would read a continuation as a new statement.
  void skipLine() {
    const Token first = t_[pos_];
    while (pos_ < t_.size() && t_[pos_].file == first.file && t_[pos_].line == first.line) ++pos_;
  }

  // A name that is a number or a defined macro counts as numeric, and then only a numeric request
  // can match it. With IDM_MAIN defined as 101, the request 101 matches and the text IDM_MAIN
  // doesn't. Other names compare without regard to case.
  bool matches(const Token& nameToken, bool numeric, long long id, const std::string& name) {
    std::optional<long long> value;
    if (nameToken.kind == TokenKind::number)
      value = nameToken.value;
    else if (nameToken.kind == TokenKind::identifier && macros_.count(nameToken.text)) {
      std::vector<Token> one{nameToken};
      std::size_t p = 0;
      Evaluator e(one, p, macros_, failure_);
      value = e.expression();
    }
    if (numeric) return value && *value == id;
    if (value) return false;
    return upper(nameToken.text) == name;
  }

  // If no BEGIN follows, the search runs to the end of the tokens and block() reports it. After a
  // failure the menu returned may be partly filled.
  std::unique_ptr<HMENU__> menuResource() {
    // Memory options and LANGUAGE/VERSION/CHARACTERISTICS may come first.
    while (pos_ < t_.size() && !isBegin()) ++pos_;
    auto menu = std::make_unique<HMENU__>();
    block(*menu, 0);
    return menu;
  }

  // Reads one BEGIN to END block, calling itself through popup() for nested ones. The depth limit
  // bounds that recursion.
  void block(HMENU__& menu, int depth) {
    if (depth > 32) return failure_.fail("popups nested too deeply", line());
    if (!isBegin()) return failure_.fail("BEGIN expected", line());
    ++pos_;
    while (!failure_.failed()) {
      if (pos_ >= t_.size()) return failure_.fail("END expected", line());
      if (isEnd()) {
        ++pos_;
        return;
      }
      if (isKeyword("MENUITEM"))
        menuItem(menu);
      else if (isKeyword("POPUP"))
        popup(menu, depth);
      else
        return failure_.fail("MENUITEM or POPUP expected", line());
    }
  }

  void menuItem(HMENU__& menu) {
    ++pos_;
    MenuItem item;
    if (isKeyword("SEPARATOR")) {
      ++pos_;
      item.separator = true;
      menu.items.push_back(std::move(item));
      return;
    }
    if (pos_ >= t_.size() || t_[pos_].kind != TokenKind::string)
      return failure_.fail("menu item text expected", line());
    item.text = t_[pos_++].text;
    if (isPunct(",")) ++pos_;
    // Noted beforehand, as the evaluator leaves the position after the id, which may already be on
    // the next line.
    const int idLine = line();
    Evaluator e(t_, pos_, macros_, failure_);
    long long id = e.expression();
    // Must come before the range test, since the dummy value of a failed evaluation could pass as
    // a valid id.
    if (failure_.failed()) return;
    if (id < 0 || id > 0xFFFF) return failure_.fail("menu id out of range", idLine);
    item.id = static_cast<UINT>(id);
    options(item);
    menu.items.push_back(std::move(item));
  }

  void popup(HMENU__& menu, int depth) {
    ++pos_;
    MenuItem item;
    if (pos_ >= t_.size() || t_[pos_].kind != TokenKind::string)
      return failure_.fail("popup text expected", line());
    item.text = t_[pos_++].text;
    options(item);
    if (failure_.failed()) return;
    // The submenu is owned by its item and so, through the item, by the parent menu.
    item.popup = std::make_unique<HMENU__>();
    block(*item.popup, depth + 1);
    menu.items.push_back(std::move(item));
  }

  // Options may be separated by commas or just by spaces. After a comma one must follow; without a
  // comma, the first token that isn't an option ends the list and is left for the caller.
  void options(MenuItem& item) {
    while (!failure_.failed()) {
      if (isPunct(",")) {
        ++pos_;
        if (!optionWord(item)) return failure_.fail("menu option expected", line());
      } else if (!optionWord(item)) {
        return;
      }
    }
  }

  // Moves on only when the word is known. The break and HELP options are accepted but leave no
  // mark on the item.
  bool optionWord(MenuItem& item) {
    if (isKeyword("CHECKED"))
      item.checked = true;
    else if (isKeyword("GRAYED") || isKeyword("INACTIVE"))
      item.grayed = true;
    else if (!isKeyword("MENUBARBREAK") && !isKeyword("MENUBREAK") && !isKeyword("HELP"))
      return false;
    ++pos_;
    return true;
  }

  long long number(const char* what) {
    const int at = line();
    Evaluator e(t_, pos_, macros_, failure_, false);
    const long long v = e.expression();
    // The range covers both signed and unsigned 16-bit values, so -1 and 65535 are each accepted
    // and stay different numbers. An out-of-range value is still returned, with the failure
    // recorded.
    if (!failure_.failed() && (v < -32768 || v > 65535))
      failure_.fail(std::string(what) + " out of range", at);
    return v;
  }

  void comma() {
    if (isPunct(","))
      ++pos_;
    else
      failure_.fail("',' expected", line());
  }

  // NAME DIALOG[EX] x, y, width, height, its statements, BEGIN controls END.
  void dialogResource(const Token& type, DialogTemplate& dialog) {
    // Memory options may stand before the rectangle.
    while (sameLine(type) && t_[pos_].kind == TokenKind::identifier) ++pos_;
    // The position is checked like the other numbers but not stored; the template receives only
    // the size.
    number("dialog x");
    comma();
    number("dialog y");
    comma();
    dialog.width = static_cast<int>(number("dialog width"));
    comma();
    dialog.height = static_cast<int>(number("dialog height"));
    while (sameLine(type)) ++pos_;  // a DIALOGEX help id
    static const char* const statements[] = {"STYLE",   "EXSTYLE",  "CLASS",          "FONT",
                                             "MENU",    "LANGUAGE", "CHARACTERISTICS", "VERSION"};
    // The caption is the one statement kept. The others in the list are recognised by their first
    // word and skipped to the end of their line.
    while (!failure_.failed() && pos_ < t_.size() && !isBegin()) {
      if (isKeyword("CAPTION")) {
        ++pos_;
        if (pos_ >= t_.size() || t_[pos_].kind != TokenKind::string)
          return failure_.fail("caption text expected", line());
        dialog.caption = t_[pos_++].text;
        continue;
      }
      bool known = false;
      for (const char* statement : statements) known = known || isKeyword(statement);
      if (!known) return failure_.fail("dialog statement or BEGIN expected", line());
      skipLine();
    }
    // Also reached when the loop ended through an earlier failure; the first message then stands.
    if (!isBegin()) return failure_.fail("BEGIN expected", line());
    ++pos_;
    while (!failure_.failed()) {
      if (pos_ >= t_.size()) return failure_.fail("END expected", line());
      if (isEnd()) {
        ++pos_;
        return;
      }
      // Consumes at least one token or records a failure, so the loop always ends.
      control(dialog);
    }
  }

  // One control statement: LTEXT, RTEXT or CTEXT, EDITTEXT, PUSHBUTTON or
  // DEFPUSHBUTTON, then its text, id and rectangle, and optional styles.
  void control(DialogTemplate& dialog) {
    const Token word = t_[pos_];
    const std::string kind = word.kind == TokenKind::identifier ? upper(word.text) : "";
    DialogControl c;
    if (kind == "LTEXT" || kind == "RTEXT" || kind == "CTEXT")
      c.kind = DialogControl::Kind::label;
    else if (kind == "EDITTEXT")
      c.kind = DialogControl::Kind::edit;
    else if (kind == "PUSHBUTTON")
      c.kind = DialogControl::Kind::button;
    else if (kind == "DEFPUSHBUTTON")
      c.kind = DialogControl::Kind::defaultButton;
    else
      return failure_.fail("control " + word.text + " is not supported", word.line);
    ++pos_;
    // EDITTEXT has no text argument, so its id follows the keyword directly.
    if (c.kind != DialogControl::Kind::edit) {
      if (pos_ >= t_.size() || t_[pos_].kind != TokenKind::string)
        return failure_.fail("control text expected", line());
      c.text = t_[pos_++].text;
      comma();
    }
    c.id = static_cast<int>(number("control id"));
    comma();
    c.x = static_cast<int>(number("control x"));
    comma();
    c.y = static_cast<int>(number("control y"));
    comma();
    c.width = static_cast<int>(number("control width"));
    comma();
    c.height = static_cast<int>(number("control height"));
    // Styles (and extended styles) change nothing the stand-in shows.
    while (!failure_.failed() && isPunct(",")) {
      ++pos_;
      // Evaluated only to step over the expression and check it. The value is dropped, but a name
      // in it must still be a defined macro, or the control is refused.
      Evaluator(t_, pos_, macros_, failure_, false).expression();
    }
    // A control is added only when all its parts were read.
    if (!failure_.failed()) dialog.controls.push_back(std::move(c));
  }

  const std::vector<Token>& t_;
  const Macros& macros_;
  Failure& failure_;
  std::size_t pos_ = 0;
};

}  // namespace

// The first file is the script itself; the others are read only if it includes them, directly or
// through another. Returns null exactly when something failed, and writes the error text only then
// and only if a place for it was given.
std::unique_ptr<HMENU__> parseMenuResource(const std::vector<ResourceFile>& files, LPCSTR name,
                                           std::string* error) {
  Failure failure;
  std::unique_ptr<HMENU__> menu;
  if (files.empty() || !name) {
    failure.fail("no resource script", 0);
  } else {
    Preprocessor pre(files, failure);
    pre.run(0, 0);
    if (!failure.failed()) menu = Parser(pre.tokens, pre.macros(), failure).findMenu(name);
  }
  if (failure.failed()) {
    if (error) *error = failure.message;
    return nullptr;
  }
  return menu;
}

bool parseDialogResource(const std::vector<ResourceFile>& files, LPCSTR name,
                         DialogTemplate& dialog, std::string* error) {
  Failure failure;
  if (files.empty() || !name) {
    failure.fail("no resource script", 0);
  } else {
    Preprocessor pre(files, failure);
    pre.run(0, 0);
    // The result of findDialog can be ignored because each of its false returns has recorded a
    // failure, which is tested next.
    if (!failure.failed()) Parser(pre.tokens, pre.macros(), failure).findDialog(name, dialog);
  }
  if (failure.failed()) {
    if (error) *error = failure.message;
    return false;
  }
  return true;
}

// Searches depth first in menu order and returns the first match. A popup is searched but never
// returned itself, and separators are left out because the parser gives neither an id. The pointer
// refers to the item inside the menu, which keeps ownership.
MenuItem* findMenuItem(HMENU menu, UINT id) {
  if (!menu) return nullptr;
  for (MenuItem& item : menu->items) {
    if (item.popup) {
      if (MenuItem* inner = findMenuItem(item.popup.get(), id)) return inner;
    } else if (!item.separator && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

}  // namespace standin
