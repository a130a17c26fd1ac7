/*
 * Evaluates a compiled formula on truncated Taylor series instead of plain doubles, which gives
 * the value and three derivatives in one pass. FormulaJet::at walks the postfix code with a stack
 * as Formula::run does, starting the variable with slope 1 and numbers with slope 0. Arithmetic
 * combines the coefficients directly, while most functions supply their own derivatives to
 * compose(), which applies the chain rule. Coefficient 0 is computed with the same operations as
 * in Formula::run, and that has to stay so for the two values to agree.
 */
#include "curve/formula_jet.h"

#include <cmath>
#include <limits>

namespace {

Jet constant(double v) {
  Jet j;
  j.c[0] = v;
  return j;
}

// True when the first three derivatives vanish at this point, which is all a jet can tell: t^4 at
// t = 0 passes too. A NaN coefficient compares unequal to 0, so such a jet is not constant.
bool isConstant(const Jet& a) {
  return a.c[1] == 0.0 && a.c[2] == 0.0 && a.c[3] == 0.0;
}

Jet plus(const Jet& a, const Jet& b) {
  Jet r;
  for (int k = 0; k < 4; ++k) r.c[k] = a.c[k] + b.c[k];
  return r;
}

Jet minus(const Jet& a, const Jet& b) {
  Jet r;
  for (int k = 0; k < 4; ++k) r.c[k] = a.c[k] - b.c[k];
  return r;
}

// The product of two series cut off after the third power. The coefficients already contain the
// factorials, so no binomial factors appear: t*t at t = 3 is (3, 1, 0, 0) times itself, giving (9,
// 6, 1, 0), a second derivative of 2.
Jet times(const Jet& a, const Jet& b) {
  Jet r;
  r.c[0] = a.c[0] * b.c[0];
  r.c[1] = a.c[0] * b.c[1] + a.c[1] * b.c[0];
  r.c[2] = a.c[0] * b.c[2] + a.c[1] * b.c[1] + a.c[2] * b.c[0];
  r.c[3] = a.c[0] * b.c[3] + a.c[1] * b.c[2] + a.c[2] * b.c[1] + a.c[3] * b.c[0];
  return r;
}

// Solves b q = a one coefficient at a time, each needing the earlier ones. For 1/t at t = 2 it
// finds 0.5, -0.25, 0.125, -0.0625. Where b's value is 0 the results are infinite or NaN.
Jet over(const Jet& a, const Jet& b) {
  Jet q;
  q.c[0] = a.c[0] / b.c[0];
  for (int k = 1; k < 4; ++k) {
    double sum = a.c[k];
    for (int i = 1; i <= k; ++i) sum -= b.c[i] * q.c[k - i];
    q.c[k] = sum / b.c[0];
  }
  return q;
}

// f(a) from f and its first three derivatives at a's value (Faa di Bruno to
// third order). A constant stays a constant, even where f has no derivative
// (sqrt(0)).
Jet compose(const Jet& a, double f0, double f1, double f2, double f3) {
  // Without this, an infinite f1 times a zero coefficient would make the derivatives of a constant
  // such as sqrt(0) NaN.
  if (a.c[1] == 0.0 && a.c[2] == 0.0 && a.c[3] == 0.0) return constant(f0);
  const double a1 = a.c[1], a2 = a.c[2], a3 = a.c[3];
  Jet r;
  r.c[0] = f0;
  r.c[1] = f1 * a1;
  r.c[2] = f1 * a2 + 0.5 * f2 * a1 * a1;
  // The middle term has no 1/2: squaring the inner series gives 2 a1 a2 at third order, which
  // cancels the half of f2 / 2.
  r.c[3] = f1 * a3 + f2 * a1 * a2 + f3 / 6.0 * a1 * a1 * a1;
  return r;
}

// x^p for a constant p, through the derivatives of the power itself, so that
// a negative x with a whole p (t^3 at t < 0) works as the value does.
Jet powerOf(const Jet& a, double p) {
  const double x = a.c[0];
  const auto term = [&](double factor, double exponent) {
    // A zero factor must not meet an infinite power: for t^2 at t = 0 the third derivative would
    // be 0 times 0^-1, which is NaN instead of 0.
    return factor == 0.0 ? 0.0 : factor * std::pow(x, exponent);
  };
  // For t^3 at t = -2 the arguments are -8, 12, -12 and 6, so the coefficients come out as -8, 12,
  // -6 and 1.
  return compose(a, std::pow(x, p), term(p, p - 1.0), term(p * (p - 1.0), p - 2.0),
                 term(p * (p - 1.0) * (p - 2.0), p - 3.0));
}

Jet exponential(const Jet& a) {
  const double e = std::exp(a.c[0]);
  return compose(a, e, e, e, e);
}

// `scale` multiplies the derivatives only. The value is always the natural logarithm, so a caller
// with another scale has to replace c[0].
Jet logarithm(const Jet& a, double scale) {
  const double x = a.c[0];
  return compose(a, std::log(x), scale / x, -scale / (x * x), 2.0 * scale / (x * x * x));
}

Jet unary(Formula::Op op, const Jet& a) {
  const double x = a.c[0];
  switch (op) {
    case Formula::Op::negate: {
      Jet r;
      for (int k = 0; k < 4; ++k) r.c[k] = -a.c[k];
      return r;
    }
    case Formula::Op::sin: {
      const double s = std::sin(x), c = std::cos(x);
      return compose(a, s, c, -s, -c);
    }
    case Formula::Op::cos: {
      const double s = std::sin(x), c = std::cos(x);
      return compose(a, c, -s, -c, s);
    }
    case Formula::Op::tan: {
      // `u` is the derivative of tan, and the higher ones are written through t and u, so tan is
      // evaluated once. The tanh case does the same with 1 - t * t.
      const double t = std::tan(x), u = 1.0 + t * t;
      return compose(a, t, u, 2.0 * t * u, u * (2.0 + 6.0 * t * t));
    }
    case Formula::Op::asin:
    case Formula::Op::acos: {
      const double w = 1.0 - x * x, r = 1.0 / std::sqrt(w);
      // asin and acos add up to a constant, so their derivatives differ only in sign. At x = 1 or
      // -1 `w` is 0 and the derivatives are not finite.
      const double sign = op == Formula::Op::asin ? 1.0 : -1.0;
      const double f0 = op == Formula::Op::asin ? std::asin(x) : std::acos(x);
      return compose(a, f0, sign * r, sign * x * r / w, sign * (1.0 + 2.0 * x * x) * r / (w * w));
    }
    case Formula::Op::atan: {
      const double w = 1.0 + x * x;
      return compose(a, std::atan(x), 1.0 / w, -2.0 * x / (w * w), (6.0 * x * x - 2.0) / (w * w * w));
    }
    case Formula::Op::sinh: {
      const double s = std::sinh(x), c = std::cosh(x);
      return compose(a, s, c, s, c);
    }
    case Formula::Op::cosh: {
      const double s = std::sinh(x), c = std::cosh(x);
      return compose(a, c, s, c, s);
    }
    case Formula::Op::tanh: {
      const double t = std::tanh(x), u = 1.0 - t * t;
      return compose(a, t, u, -2.0 * t * u, u * (6.0 * t * t - 2.0));
    }
    case Formula::Op::exp:
      return exponential(a);
    case Formula::Op::log:
      return logarithm(a, 1.0);
    case Formula::Op::log10: {
      Jet r = logarithm(a, 1.0 / std::log(10.0));
      // Takes the library's log10, as Formula::run does, since a scaled natural logarithm could
      // differ in the last digit.
      r.c[0] = std::log10(x);
      return r;
    }
    case Formula::Op::sqrt: {
      const double r = std::sqrt(x);
      return compose(a, r, 0.5 / r, -0.25 / (r * x), 0.375 / (r * x * x));
    }
    case Formula::Op::abs: {
      if (x == 0.0 && !isConstant(a)) {
        // The kink itself: no derivative.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        Jet r;
        // c[0] keeps its initial 0, the right value at the kink, and only the derivatives become
        // NaN.
        r.c[1] = r.c[2] = r.c[3] = nan;
        return r;
      }
      const double sign = x < 0.0 ? -1.0 : 1.0;
      Jet r;
      r.c[0] = std::fabs(x);
      for (int k = 1; k < 4; ++k) r.c[k] = sign * a.c[k];
      return r;
    }
    default:
      return a;
  }
}

Jet binary(Formula::Op op, const Jet& a, const Jet& b) {
  switch (op) {
    case Formula::Op::add:
      return plus(a, b);
    case Formula::Op::subtract:
      return minus(a, b);
    case Formula::Op::multiply:
      return times(a, b);
    case Formula::Op::divide:
      return over(a, b);
    case Formula::Op::power: {
      // The exponent is judged by its jet, not by how it is written, so 2*1 counts as constant
      // too. This path also serves negative bases, for which the logarithm below is NaN.
      if (isConstant(b)) return powerOf(a, b.c[0]);
      // a^b = exp(b log a), for a > 0; the value stays the library's pow.
      Jet r = exponential(times(b, logarithm(a, 1.0)));
      // With a negative base only the value can survive: (-2)^t at t = 2 gives 4 with NaN
      // derivatives.
      r.c[0] = std::pow(a.c[0], b.c[0]);
      return r;
    }
    default:
      return a;
  }
}

}  // namespace

Jet FormulaJet::at(const Formula& formula, double t) {
  // The same bound as in Formula::run, ensured when the formula was compiled.
  Jet stack[Formula::maxDepth + 1];
  int top = -1;
  for (const Formula::Instruction& i : formula.code) {
    switch (i.op) {
      case Formula::Op::number:
        stack[++top] = constant(i.value);
        break;
      case Formula::Op::variable: {
        Jet v = constant(t);
        // The derivative of the variable by itself, from which all the other derivatives grow.
        v.c[1] = 1.0;
        stack[++top] = v;
        break;
      }
      case Formula::Op::add:
      case Formula::Op::subtract:
      case Formula::Op::multiply:
      case Formula::Op::divide:
      case Formula::Op::power:
        --top;
        stack[top] = binary(i.op, stack[top], stack[top + 1]);
        break;
      default:
        stack[top] = unary(i.op, stack[top]);
        break;
    }
  }
  // An empty formula gives a jet of zeros, matching the 0 of Formula::evaluate.
  return top == 0 ? stack[0] : Jet();
}
