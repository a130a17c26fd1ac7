#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A formula in the arc length s, typed by the user for the curvature or the
// torsion:
//
//   formula := sum
//   sum     := product { ("+" | "-") product }        left to right
//   product := unary { ("*" | "/") unary }             left to right
//   unary   := ("-" | "+") unary | power
//   power   := primary [ "^" unary ]                   right to left
//   primary := number | "s" | "pi" | "e" | "(" sum ")"
//            | function "(" sum ")" | "pow" "(" sum "," sum ")"
//   number  := digits [ "." [ digits ] ] [ exponent ] | "." digits [ exponent ]
//   exponent:= ("e" | "E") [ "+" | "-" ] digits
//
// with the functions sin cos tan asin acos atan sinh cosh tanh exp log log10
// sqrt abs, each the C library's own, and a ^ b (or pow(a, b)) the library's
// pow. So -s^2 is -(s^2) and 2^-s is 2^(-s). Blanks may stand between any two
// tokens. Every operation is done in double precision, in the order written,
// with nothing rearranged or folded: a formula gives the same numbers as the
// same expression compiled with -ffp-contract=off.
class Formula {
 public:
  // The longest text accepted, in bytes.
  static constexpr int maxLength = 4096;
  // Values waiting on the evaluation stack at most: a limit on nesting.
  static constexpr int maxDepth = 64;

  // The value at s. Allocates nothing. An empty Formula gives 0.
  double evaluate(double s) const;

  // The values at s of the arguments at whose zeros the formula is not
  // smooth (abs's argument, a divisor, the argument of sqrt, log, log10, the
  // base of a power to an exponent that is not a whole number from 0 up,
  // tan's cosine), in the formula's order, at most `most` of them written
  // to `out`; returns how many were written. Where one changes sign between
  // two arc lengths, the formula has a kink, a jump or a pole between them.
  int unsmoothArguments(double s, double* out, int most) const;

  // The text it was compiled from.
  const std::string& text() const { return source; }
  bool empty() const { return code.empty(); }

  enum class Op : std::uint8_t {
    number,
    variable,
    add,
    subtract,
    multiply,
    divide,
    power,
    negate,
    sin,
    cos,
    tan,
    asin,
    acos,
    atan,
    sinh,
    cosh,
    tanh,
    exp,
    log,
    log10,
    sqrt,
    abs,
  };
  struct Instruction {
    Op op;
    double value;  // for Op::number
  };

 private:
  struct Seams {
    double* out;
    int most;
    int count;
  };
  template <bool recording>
  double run(double s, Seams* seams) const;
  friend bool compileFormula(const std::string& text, Formula& formula, std::string& error,
                             char variable);
  friend class FormulaJet;
  std::vector<Instruction> code;  // postfix
  std::string source;
};

// Reads `text` into `formula`. On a mistake leaves `formula` as it was and
// sets `error` to where and what, e.g. `at column 7: unknown name "sine"`
// (columns count characters from 1). The variable is `s` unless another
// letter is named: the coordinates of a curve r(t) are formulas of `t`.
bool compileFormula(const std::string& text, Formula& formula, std::string& error,
                    char variable = 's');

// Reads a decimal number as formulas write them (an optional sign first when
// `signAllowed`), with a dot whatever the locale: the longest number at the
// start of `text`. `length` gets the bytes it takes.
enum class DecimalResult { ok, notANumber, tooLarge };
DecimalResult readDecimal(const char* text, bool signAllowed, int& length, double& value);
