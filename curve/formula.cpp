/*
 * Turns formula text into postfix instructions and runs them on a small stack of doubles.
 * compileFormula screens the text, then a recursive-descent Parser writes each instruction after
 * its operands and counts the stack depth the evaluation will need. That count lets the run use a
 * fixed array without testing its bounds, so emit and run must agree on how an operation moves the
 * stack. The first mistake ends the parse with its column, and the caller's formula changes only
 * after the whole text has been accepted. The same run can also note the arguments whose zeros
 * make the formula unsmooth.
 */
#include "curve/formula.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "text/numbers.h"
#include "text/shown_text.h"
#include "text/utf8.h"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
// Compared directly, so the answer does not depend on the locale, and the bytes of a non-ASCII
// character are not letters.
bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// The test for '\0' is needed because strchr also finds the terminator of its string and would
// accept it.
bool startsToken(char c) {
  return isDigit(c) || isLetter(c) || c == '.' || (c != '\0' && std::strchr("+-*/^(),", c));
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Characters (not bytes) before `offset`, plus one: the column a person sees.
int columnOf(const std::string& text, std::size_t offset) {
  int column = 1;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. In "α+$" the "$" is at
  // byte offset 3, but only two characters start before it, so its column is 3.
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
  return column;
}

// The character starting at `offset` for a message, the same wherever the
// formula was typed: itself when it is printable, U+XXXX for a control or
// bidirectional character beyond ASCII (as shownText writes it), else its
// byte in hex (an ASCII control character, a byte that is not UTF-8).
std::string quotedCharacter(const std::string& text, std::size_t offset) {
  unsigned code = 0;
  const std::size_t length = utf8Sequence(text, offset, code);
  char shown[16];
  if (length == 0 || code < 0x20 || code == 0x7F) {
    // The cast keeps a negative char from being widened to 0xFFFFFFxx.
    std::snprintf(shown, sizeof shown, "0x%02X", static_cast<unsigned char>(text[offset]));
    return shown;
  }
  if (isShownEscaped(code)) {
    std::snprintf(shown, sizeof shown, "\"U+%04X\"", code);
    return shown;
  }
  return "\"" + text.substr(offset, length) + "\"";
}

// A token for a message, cut short when it is long.
std::string quoted(const std::string& token) {
  // The tokens passed here are names and numbers, plain ASCII, so a cut after 40 bytes cannot
  // split a character.
  return "\"" + (token.size() > 40 ? token.substr(0, 40) + "..." : token) + "\"";
}

// A function's name as typed, the instruction it compiles to and the exact number of arguments
// that call() demands.
struct FunctionName {
  const char* name;
  Formula::Op op;
  int arguments;
};

// Names are compared whole and with their case, so the order is free and "Sin" is unknown. pow
// shares its instruction with "^", which makes pow(a, b) and a ^ b the same code.
const FunctionName functions[] = {
    {"sin", Formula::Op::sin, 1},   {"cos", Formula::Op::cos, 1},
    {"tan", Formula::Op::tan, 1},   {"asin", Formula::Op::asin, 1},
    {"acos", Formula::Op::acos, 1}, {"atan", Formula::Op::atan, 1},
    {"sinh", Formula::Op::sinh, 1}, {"cosh", Formula::Op::cosh, 1},
    {"tanh", Formula::Op::tanh, 1}, {"exp", Formula::Op::exp, 1},
    {"log", Formula::Op::log, 1},   {"log10", Formula::Op::log10, 1},
    {"sqrt", Formula::Op::sqrt, 1}, {"abs", Formula::Op::abs, 1},
    {"pow", Formula::Op::power, 2},
};

// These decimals read back as the doubles nearest to pi and e.
constexpr double pi = 3.141592653589793;
constexpr double euler = 2.718281828459045;

// Recursive descent over the text, writing postfix code. Every way back to
// the top goes through unary(), which bounds the recursion.
class Parser {
 public:
  Parser(const std::string& text, std::vector<Formula::Instruction>& code, char variable)
      : text(text), code(code), variable(variable) {}

  // Parses the whole text. sum() stops without an error at the first character that cannot
  // continue it, so what is left over is diagnosed here: "2 3" gives "operator expected" at column
  // 3, and "(1))" a ")" without "(".
  bool formula() {
    blanks();
    if (at == text.size()) return fail(at, "the formula is empty");
    if (!sum()) return false;
    if (at == text.size()) return true;
    const char c = text[at];
    if (c == ')') return fail(at, "\")\" without \"(\"");
    if (c == ',') {
      // "0,5": a decimal comma, as many locales write numbers.
      const std::string dotted = decimalCommaNumber(at);
      if (!dotted.empty()) return fail(at, "\",\" in a number: use a dot: " + dotted);
      return fail(at, "\",\" outside the arguments of a function");
    }
    return unexpectedOr(at, "operator expected");
  }

  // Set by fail() and meaningful only after formula() returned false.
  std::string error;

 private:
  // Needed besides Formula::maxDepth: "((((1))))" never holds more than one value on the
  // evaluation stack, yet each parenthesis adds several calls to the parser's own recursion.
  static constexpr int maxNesting = 200;

  // Both references must outlive the parser. After a failure the code is partly written and has to
  // be dropped.
  const std::string& text;
  std::vector<Formula::Instruction>& code;
  char variable;
  std::size_t at = 0;
  // The number of values the evaluation stack will hold after the code written so far.
  int stack = 0;
  int nesting = 0;

  // The number around the comma at `comma`, written with a dot, when digits
  // stand right before and after it; else empty.
  std::string decimalCommaNumber(std::size_t comma) const {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (comma == 0 || comma + 1 >= text.size() || !digit(text[comma - 1]) ||
        !digit(text[comma + 1]))
      return "";
    // Widens over the digits on both sides: for "1,25" at comma 1 the range is 0 to 4 and the
    // result "1.25". Inside a call the comma separates arguments instead, so "sin(0,5)" is
    // reported as two arguments.
    std::size_t start = comma, end = comma + 1;
    while (start > 0 && digit(text[start - 1])) --start;
    while (end < text.size() && digit(text[end])) ++end;
    return text.substr(start, comma - start) + "." + text.substr(comma + 1, end - comma - 1);
  }

  // Returns false so that callers can return it directly. They pass a false on at once, so the
  // first message is not overwritten.
  bool fail(std::size_t offset, const std::string& what) {
    error = "at column " + std::to_string(columnOf(text, offset)) + ": " + what;
    return false;
  }

  // A character no token starts with gets its own message.
  bool unexpectedOr(std::size_t offset, const std::string& what) {
    // Callers have already ruled out the end of the text. "2 $ 3" is reported as an unexpected
    // character, "2 3" with the caller's `what`.
    if (startsToken(text[offset])) return fail(offset, what);
    return fail(offset, "unexpected character " + quotedCharacter(text, offset));
  }

  void blanks() {
    while (at < text.size() && isBlank(text[at])) ++at;
  }

  // Appends an instruction and follows its effect on the evaluation stack. A number or variable
  // adds a value, a binary operation turns two into one, and the functions of one argument and
  // negate replace the top. For 1+2*3 the depth goes 1, 2, 3, then 2 after the product and 1 after
  // the sum. A new instruction that changes the depth needs its case here as well as in run().
  bool emit(Formula::Op op, double value = 0.0) {
    switch (op) {
      case Formula::Op::number:
      case Formula::Op::variable:
        ++stack;
        break;
      case Formula::Op::add:
      case Formula::Op::subtract:
      case Formula::Op::multiply:
      case Formula::Op::divide:
      case Formula::Op::power:
        --stack;
        break;
      default:
        break;
    }
    if (stack > Formula::maxDepth) return fail(at, "the formula is nested too deeply");
    code.push_back({op, value});
    return true;
  }

  bool sum() {
    if (!product()) return false;
    for (;;) {
      blanks();
      if (at == text.size() || (text[at] != '+' && text[at] != '-')) return true;
      const Formula::Op op = text[at] == '+' ? Formula::Op::add : Formula::Op::subtract;
      ++at;
      // Writing the operator right after its right operand makes equal ranks group from the left:
      // 1-2-3 becomes 1 2 - 3 -, which is -4.
      if (!product() || !emit(op)) return false;
    }
  }

  bool product() {
    if (!unary()) return false;
    for (;;) {
      blanks();
      if (at == text.size() || (text[at] != '*' && text[at] != '/')) return true;
      const Formula::Op op = text[at] == '*' ? Formula::Op::multiply : Formula::Op::divide;
      ++at;
      // The operands are unary() and not power(), so 2*-s is accepted.
      if (!unary() || !emit(op)) return false;
    }
  }

  bool unary() {
    blanks();
    // Parentheses, arguments, repeated signs and exponents all come back through here, so this one
    // counter limits them together.
    if (++nesting > maxNesting) return fail(at, "the formula is nested too deeply");
    bool ok;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
      const bool negate = text[at] == '-';
      ++at;
      // The sign applies to a whole power: -s^2 becomes s 2 ^ negate, which is -9 at s = 3. A plus
      // sign writes no instruction.
      ok = unary() && (!negate || emit(Formula::Op::negate));
    } else {
      ok = power();
    }
    --nesting;
    return ok;
  }

  bool power() {
    if (!primary()) return false;
    blanks();
    if (at == text.size() || text[at] != '^') return true;
    ++at;
    // Calling unary() for the exponent allows a sign there and groups from the right: 2^3^2
    // becomes 2 3 2 ^ ^, which is 2^9 = 512.
    return unary() && emit(Formula::Op::power);
  }

  bool primary() {
    blanks();
    if (at == text.size()) return fail(at, "number, name or \"(\" expected");
    const char c = text[at];
    if (isDigit(c) || c == '.') return number();
    if (isLetter(c)) return name();
    if (c == '(') {
      ++at;
      // Parentheses write no instruction. They only decide the order in which the others are
      // written.
      if (!sum()) return false;
      return closing();
    }
    return unexpectedOr(at, "number, name or \"(\" expected");
  }

  bool closing() {
    blanks();
    if (at == text.size()) return fail(at, "\")\" expected");
    if (text[at] != ')') return unexpectedOr(at, "\")\" expected");
    ++at;
    return true;
  }

  bool number() {
    const std::size_t start = at;
    int length = 0;
    double value = 0.0;
    // The sign is refused here because unary() has already taken it as an operator.
    const DecimalResult r = readDecimal(text.c_str() + at, false, length, value);
    std::size_t end = at + static_cast<std::size_t>(length);
    // "1e", "1.2.3", "3x2": a number run into letters or digits.
    if (r == DecimalResult::notANumber ||
        (end < text.size() &&
         (isDigit(text[end]) || text[end] == '.' || text[end] == 'e' || text[end] == 'E'))) {
      // Takes in the rest of the run so that the message shows all of it: "1.2.3" whole, or "2exp"
      // from "2exp(s)". The first character is a digit or a dot, so text[end - 1] stays within the
      // token when a sign is tested.
      while (end < text.size() && (isDigit(text[end]) || isLetter(text[end]) || text[end] == '.' ||
                                   ((text[end] == '+' || text[end] == '-') &&
                                    (text[end - 1] == 'e' || text[end - 1] == 'E'))))
        ++end;
      return fail(start, "malformed number " + quoted(text.substr(start, end - start)));
    }
    if (r == DecimalResult::tooLarge)
      return fail(start, "the number " + quoted(text.substr(start, end - start)) + " is too large");
    at = end;
    return emit(Formula::Op::number, value);
  }

  bool name() {
    const std::size_t start = at;
    while (at < text.size() && (isLetter(text[at]) || isDigit(text[at]))) ++at;
    const std::string word = text.substr(start, at - start);
    // The variable is tested before the constants and functions, so it wins over a constant of the
    // same letter. With the variable t, "s" is an unknown name.
    if (word.size() == 1 && word[0] == variable) return emit(Formula::Op::variable);
    if (word == "pi") return emit(Formula::Op::number, pi);
    if (word == "e") return emit(Formula::Op::number, euler);
    for (const FunctionName& f : functions)
      if (word == f.name) return call(f, start);
    return fail(start, "unknown name " + quoted(word));
  }

  // Parses the arguments, whose code leaves one value each on the stack in order, then writes the
  // function's instruction. `start` is the column of the name, used when the number of arguments
  // is wrong.
  bool call(const FunctionName& f, std::size_t start) {
    blanks();
    if (at == text.size() || text[at] != '(')
      return fail(at, std::string("\"(\" expected after \"") + f.name + "\"");
    ++at;
    int given = 0;
    blanks();
    // An empty list is let through to the count below, so "sin()" says that it takes 1 argument,
    // not 0.
    if (at < text.size() && text[at] == ')') {
      ++at;
    } else {
      for (;;) {
        if (!sum()) return false;
        ++given;
        blanks();
        // Surplus arguments are still parsed, so the message can give their real number:
        // "sin(1,2)" has 2.
        if (at < text.size() && text[at] == ',') {
          ++at;
          continue;
        }
        if (at < text.size() && text[at] == ')') {
          ++at;
          break;
        }
        // Neither "," nor ")" follows here. With enough arguments closing() reports the missing
        // ")", otherwise a "," is asked for, as in "pow(2 3)".
        if (given >= f.arguments) return closing();
        if (at == text.size()) return fail(at, "\",\" expected");
        return unexpectedOr(at, "\",\" expected");
      }
    }
    // Must come before emit(), which assumes that exactly this many values are waiting.
    if (given != f.arguments) {
      const char* one = f.arguments == 1 ? " argument, not " : " arguments, not ";
      return fail(start, std::string("\"") + f.name + "\" takes " + std::to_string(f.arguments) +
                             one + std::to_string(given));
    }
    return emit(f.op);
  }
};

}  // namespace

// `length` and `value` are left alone when there is no number. When the number is too large
// `length` is set but `value` is not, so that the caller can still quote the token.
DecimalResult readDecimal(const char* text, bool signAllowed, int& length, double& value) {
  const std::string_view rest(text);
  const std::size_t n = decimalLength(rest, signAllowed);
  if (n == 0) return DecimalResult::notANumber;
  length = static_cast<int>(n);
  // A value too near 0 to hold is 0 in a formula: only the too large is refused.
  const double v = decimalValue(rest.substr(0, n));
  if (std::isinf(v)) return DecimalResult::tooLarge;
  value = v;
  return DecimalResult::ok;
}

bool compileFormula(const std::string& text, Formula& formula, std::string& error,
                    char variable) {
  // Characters as the user counts them, not bytes: 4096 Greek letters fit.
  if (text.size() > static_cast<std::size_t>(Formula::maxLength) &&
      utf8Characters(text) > static_cast<std::size_t>(Formula::maxLength)) {
    error = "the formula is longer than " + std::to_string(Formula::maxLength) + " characters";
    return false;
  }
  // Must come before parsing: readDecimal takes a C string, which would end at an embedded NUL
  // while the parser goes by text.size().
  if (std::memchr(text.data(), '\0', text.size())) {
    error = "at column " + std::to_string(columnOf(text, text.find('\0'))) +
            ": unexpected character 0x00";
    return false;
  }
  // Compiled into a local vector and moved over only on success, which is how `formula` keeps its
  // old code and text after a mistake.
  std::vector<Formula::Instruction> code;
  Parser parser(text, code, variable);
  if (!parser.formula()) {
    error = parser.error;
    return false;
  }
  formula.code = std::move(code);
  formula.source = text;
  return true;
}

// One body for both uses, so that the recorded arguments come from the very arithmetic that gives
// the value. With `recording` false the condition is a constant and `seams` may be null.
template <bool recording>
double Formula::run(double s, Seams* seams) const {
  // emit() refused any code that needs more than maxDepth values, so `top` stays inside the array
  // without a check.
  double stack[maxDepth + 1];
  int top = -1;
  // Where the value's derivative has a jump, a pole or no limit: at the
  // zero of abs's argument, of a divisor, of the root's argument, of a
  // power's base (unless the exponent is a whole number from 0 up), of tan's
  // cosine and of the logarithm's argument.
  auto seam = [seams](double argument) {
    // Arguments beyond `most` are dropped, while the evaluation goes on to its end.
    if (seams && seams->count < seams->most) seams->out[seams->count++] = argument;
  };
  for (const Instruction& i : code) {
    // Recording comes before the operation, which overwrites its operands. At this point the top
    // is the divisor or the exponent, and a power's base lies one below it.
    if (recording) {
      switch (i.op) {
        case Op::abs:
        case Op::sqrt:
        case Op::log:
        case Op::log10:
          seam(stack[top]);
          break;
        case Op::divide:
          seam(stack[top]);
          break;
        case Op::power: {
          const double exponent = stack[top];
          // s^2 records nothing, while s^0.5 and s^-1 record s. Written with "!", the test also
          // records the base when the exponent is NaN.
          if (!(exponent >= 0.0 && exponent == std::floor(exponent))) seam(stack[top - 1]);
          break;
        }
        case Op::tan:
          seam(std::cos(stack[top]));
          break;
        default:
          break;
      }
    }
    switch (i.op) {
      case Op::number:
        stack[++top] = i.value;
        break;
      case Op::variable:
        stack[++top] = s;
        break;
      case Op::add:
        // After the decrement the left operand is at `top` and the right one just above it, still
        // intact. The order matters for subtract, divide and power.
        --top;
        stack[top] = stack[top] + stack[top + 1];
        break;
      case Op::subtract:
        --top;
        stack[top] = stack[top] - stack[top + 1];
        break;
      case Op::multiply:
        --top;
        stack[top] = stack[top] * stack[top + 1];
        break;
      case Op::divide:
        --top;
        stack[top] = stack[top] / stack[top + 1];
        break;
      case Op::power:
        --top;
        stack[top] = std::pow(stack[top], stack[top + 1]);
        break;
      case Op::negate:
        stack[top] = -stack[top];
        break;
      case Op::sin:
        stack[top] = std::sin(stack[top]);
        break;
      case Op::cos:
        stack[top] = std::cos(stack[top]);
        break;
      case Op::tan:
        stack[top] = std::tan(stack[top]);
        break;
      case Op::asin:
        stack[top] = std::asin(stack[top]);
        break;
      case Op::acos:
        stack[top] = std::acos(stack[top]);
        break;
      case Op::atan:
        stack[top] = std::atan(stack[top]);
        break;
      case Op::sinh:
        stack[top] = std::sinh(stack[top]);
        break;
      case Op::cosh:
        stack[top] = std::cosh(stack[top]);
        break;
      case Op::tanh:
        stack[top] = std::tanh(stack[top]);
        break;
      case Op::exp:
        stack[top] = std::exp(stack[top]);
        break;
      case Op::log:
        stack[top] = std::log(stack[top]);
        break;
      case Op::log10:
        stack[top] = std::log10(stack[top]);
        break;
      case Op::sqrt:
        stack[top] = std::sqrt(stack[top]);
        break;
      case Op::abs:
        stack[top] = std::fabs(stack[top]);
        break;
    }
  }
  // Compiled code leaves exactly one value. An empty formula leaves `top` at -1 and gives 0.
  return top == 0 ? stack[0] : 0.0;
}

double Formula::evaluate(double s) const { return run<false>(s, nullptr); }

// For abs(s-2)/s at s = 3 this writes 1, the argument of abs, then 3, the divisor, and returns 2.
// With `most` = 1 only the 1 is written.
int Formula::unsmoothArguments(double s, double* out, int most) const {
  Seams seams{out, most, 0};
  run<true>(s, &seams);
  return seams.count;
}
