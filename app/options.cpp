/*
 * Holds one table of the command-line options and the code driven by it: reading, the help text,
 * and writing a set of values back as options. readOptions finds the row of each argument and lets
 * its read function fill an OptionValues; checkOptions then judges the combination. In the other
 * direction writtenOptions asks the rows' write functions for their values, and optionWords turns
 * those into words. View changes and inputs (keys, menu items, points) are kept as lists in the
 * order given, because that order changes the result, and applyViewSteps replays the view changes.
 */
#include "app/options.h"

#include <climits>
#include <cmath>

#include "app/commands.h"
#include "app/lesson.h"
#include "app/menu_ids.h"
#include "curve/curve_catalogue.h"
#include "platform/device_names.h"
#include "platform/memory.h"
#include "ribbon/ribbon_core.h"
#include "text/numbers.h"
#include "view/viewer.h"
#include "view/viewer_state.h"

namespace {

// Largest counts the renderer accepts: beyond them a picture is no longer
// the point.
constexpr int maxSteps = 1000000;
// Bounds the sizes, and with either sign the distances of --pan.
constexpr int maxPixels = 32767;
constexpr int maxRepeat = 1000000;

// `out` is written only on success, so a refused value leaves the earlier one in place. The cast
// loses nothing as long as lo and hi fit an int, as the limits passed in this file do.
bool parseInt(const std::string& s, long lo, long hi, int& out) {
  long long v = 0;
  if (readWholeNumber(s, lo, hi, v) != NumberStatus::ok) return false;
  out = static_cast<int>(v);
  return true;
}

// An out-of-range number is refused like text that is no number; numberWhy reads the value again
// to tell the two apart.
bool parseDouble(const std::string& s, double& out) {
  return readNumber(s, out) == NumberStatus::ok;
}

// Why `s` was refused where a whole number from lo to hi was wanted.
std::string wholeNumberWhy(const std::string& s, long lo, long hi) {
  // The value is read a second time with the widest limits there are, so that lo and hi cannot be
  // what fails. For 1 to 1000000, a 0 reads well this time and so gets the text for out of range,
  // while a text that is no number at all gets the other one.
  long long ignored = 0;
  const std::string range =
      "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (readWholeNumber(s, LLONG_MIN, LLONG_MAX, ignored) == NumberStatus::notANumber)
    return "'" + s + "' is not " + range;
  return "'" + s + "' is out of range: " + range + " is wanted";
}

// Why `s` was refused where `wanted` ("a number", "a positive number") was.
std::string numberWhy(const std::string& s, const std::string& wanted) {
  double ignored = 0;
  // Only a number that a double cannot hold gets the long text. One that reads well but was
  // refused by the caller falls through: -2 for --width gives "'-2' is not a positive number".
  if (readNumber(s, ignored) == NumberStatus::outOfRange)
    return "'" + s + "' is out of range: " + wanted +
           " is wanted, at most about 1.8e308 and not so near 0 that it would be 0";
  return "'" + s + "' is not " + wanted;
}

// "A<sep>B[<sep>C]" into doubles.
bool parseDoubles(const std::string& s, char sep, int count, double* out) {
  std::size_t start = 0;
  for (int i = 0; i < count; ++i) {
    // The last part runs to the end of the string instead of to a separator. With a count of 2,
    // "1,2,3" is therefore split into "1" and "2,3", and it is left to parseDouble to judge the
    // second.
    const std::size_t end = i + 1 < count ? s.find(sep, start) : s.size();
    // Too few parts: "1,2" with a count of 3 finds no separator after the 2. Numbers read before a
    // refusal are already in `out`, so callers pass a local array and copy from it only on
    // success.
    if (end == std::string::npos) return false;
    if (!parseDouble(s.substr(start, end - start), out[i])) return false;
    // Before the last part, `end` is the index of a separator, so `start` is at most s.size() and
    // the next substr cannot throw; "1," just gives an empty second part.
    start = end + 1;
  }
  return true;
}

// Splits at the first x, so 640x480 gives 640 and 480. The && stops at the first refusal, and w
// may already be changed when h is refused; the two count only when the result is true.
bool parseSize(const std::string& s, int lo, int& w, int& h) {
  const std::size_t x = s.find('x');
  return x != std::string::npos && parseInt(s.substr(0, x), lo, maxPixels, w) &&
         parseInt(s.substr(x + 1), lo, maxPixels, h);
}

// "A,B" of whole numbers from lo to hi.
bool parseIntPair(const std::string& s, long lo, long hi, int& a, int& b) {
  // As in parseSize, `a` may already be changed when `b` is refused. The sign belongs to the
  // number, so "-5,12" splits into -5 and 12 where lo allows it.
  const std::size_t comma = s.find(',');
  return comma != std::string::npos && parseInt(s.substr(0, comma), lo, hi, a) &&
         parseInt(s.substr(comma + 1), lo, hi, b);
}

// Writing the test as !(target > 0) refuses a NaN along with zero and negative numbers, since
// comparisons with NaN are false. `given` is set only on success, but `target` may hold the
// refused number.
bool positive(const std::string& value, double& target, bool& given, std::string& why) {
  if (!parseDouble(value, target) || !(target > 0)) {
    why = numberWhy(value, "a positive number");
    return false;
  }
  given = true;
  return true;
}

// Zero and negative numbers pass here, which positive refuses: a multiplier may flip the sign of
// the curvature or torsion, and --dolly may go either way.
bool anyNumber(const std::string& value, double& target, bool& given, std::string& why) {
  if (!parseDouble(value, target)) {
    why = numberWhy(value, "a number");
    return false;
  }
  given = true;
  return true;
}

// An empty string in the target means "not given" to the write functions of the output rows, so an
// empty name must not get through. Nothing else about the name is looked at.
bool fileName(const std::string& value, std::string& target, std::string& why) {
  if (value.empty()) {
    why = "needs a file name";
    return false;
  }
  target = value;
  return true;
}

// A --command value: the number of a menu item that a headless run can
// choose (its row of the command table says why it cannot).
bool menuCommand(const std::string& value, unsigned& id, std::string& problem) {
  // The limits 0 to 65535 are checked before the cast to UINT, as || goes on to isMenuCommand only
  // when the number was read.
  long long v = -1;
  const char* asks = nullptr;
  if (readWholeNumber(value, 0, 65535, v) != NumberStatus::ok ||
      !isMenuCommand(static_cast<UINT>(v), &asks)) {
    problem = "'" + value + "' is not the number of a menu item";
    return false;
  }
  // The item exists, but a headless run cannot choose it; the text that isMenuCommand left in
  // `asks` becomes the message. `id` is set only past this point.
  if (asks) {
    problem = asks;
    return false;
  }
  id = static_cast<unsigned>(v);
  return true;
}

using V = OptionValues;
using S = const std::string&;

std::string pair(int a, int b, char between) {
  return std::to_string(a) + between + std::to_string(b);
}

// The writers: each sets `v` to the option's n-th value and says whether
// there is one; an option given once has its value at n = 0 when `given`.
using K = WrittenValue::Kind;
using N = std::size_t;
using WV = WrittenValue&;
// Like the writers below, this fills `v` even when it returns false, so a caller has to look at
// the result before it uses `v`.
bool word(N n, bool given, WV v, const char* word) {
  v.kind = K::word;
  v.word = word;
  return n == 0 && given;
}
// Stores the address and no copy: the string must live until writtenText has read it, and a
// temporary passed here would leave a dangling pointer.
bool text(N n, bool given, WV v, const std::string& text) {
  v.kind = K::text;
  v.text = &text;
  return n == 0 && given;
}
bool number(N n, bool given, WV v, double x) {
  v.kind = K::number;
  v.x = x;
  return n == 0 && given;
}
bool whole(N n, bool given, WV v, int a) {
  v.kind = K::whole;
  v.a = a;
  return n == 0 && given;
}
// `between` goes along with the numbers because the options differ: 640x480 for a size, 96,96 for
// the resolution.
bool pairOf(N n, bool given, WV v, int a, int b, char between) {
  v.kind = K::pair;
  v.a = a;
  v.b = b;
  v.between = between;
  return n == 0 && given;
}
// A switch is written as an empty word. Its row takes no value, so optionWords puts down the name
// alone.
bool flag(N n, bool on, WV v) {
  return word(n, on, v, "");
}

// clang-format off
const std::vector<OptionRow> rows = {
    // --- the curve
    {"--type", OptionValue::required, "TYPE", forBoth, "Curve",
     "%types% (default pseudobaseball)",
     [](S value, bool, V& o, std::string& why) {
       // The pattern of the rows: the first function stores the value in `o`, or puts the reason
       // in `why` and returns false; the second gives the n-th value to write back and returns
       // false when there is none. The flag after the first function makes readOptions stop at
       // that option, and the WrittenAt value sets the place among the written options.
       const CurveTypeRow* row = findCurveType(value);
       if (!row) {
         why = "unknown curve type '" + value + "'";
         return false;
       }
       // The type by itself cannot tell a default from a choice, so hasType records that the
       // option was given; the other has... flags do the same for their values.
       o.type = row->type;
       o.hasType = true;
       return true;
     }, false,
     WrittenAt::curve, [](const V& o, N n, WV v) {
       return word(n, o.hasType, v, curveTypeRow(o.type).optionName);
     }},
    {"--steps", OptionValue::required, "N", forBoth, "Curve", "number of steps (1 to 1000000)",
     [](S value, bool, V& o, std::string& why) {
       // A number outside the limits is refused, not clamped; wholeNumberWhy needs the same limits
       // as parseInt, or the message would name a range that was not applied.
       if (!parseInt(value, 1, maxSteps, o.steps)) {
         why = wholeNumberWhy(value, 1, maxSteps);
         return false;
       }
       o.hasSteps = true;
       return true;
     }, false,
     WrittenAt::parameters, [](const V& o, N n, WV v) { return whole(n, o.hasSteps, v, o.steps); }},
    {"--step-size", OptionValue::required, "H", forBoth, "Curve", "length of one step",
     [](S value, bool, V& o, std::string& why) {
       return positive(value, o.stepSize, o.hasStepSize, why);
     }, false,
     WrittenAt::parameters, [](const V& o, N n, WV v) {
       return number(n, o.hasStepSize, v, o.stepSize);
     }},
    {"--width", OptionValue::required, "W", forBoth, "Curve", "width of the ribbon",
     [](S value, bool, V& o, std::string& why) { return positive(value, o.width, o.hasWidth, why); },
     false,
     WrittenAt::parameters, [](const V& o, N n, WV v) {
       return number(n, o.hasWidth, v, o.width);
     }},
    {"--kappa-multiplier", OptionValue::required, "K", forBoth, "Curve",
     "multiply the curvature by K",
     [](S value, bool, V& o, std::string& why) {
       return anyNumber(value, o.kappaMultiplier, o.hasKappaMultiplier, why);
     }, false,
     WrittenAt::parameters, [](const V& o, N n, WV v) {
       return number(n, o.hasKappaMultiplier, v, o.kappaMultiplier);
     }},
    {"--tau-multiplier", OptionValue::required, "M", forBoth, "Curve",
     "multiply the torsion by M",
     [](S value, bool, V& o, std::string& why) {
       return anyNumber(value, o.tauMultiplier, o.hasTauMultiplier, why);
     }, false,
     WrittenAt::parameters, [](const V& o, N n, WV v) {
       return number(n, o.hasTauMultiplier, v, o.tauMultiplier);
     }},
    {"--kappa", OptionValue::required, "FORMULA", forBoth, "Curve",
     "the curvature as a formula in s, the arc length, e.g. \"2 + sin(3*s)\", in place of the "
     "type's (the type still gives the steps, step size and width; the multipliers apply)",
     [](S value, bool, V& o, std::string& why) {
       // The formula is compiled while the options are being read, so a mistake in it is reported
       // under this option's name. What is written back later is the text the compiled formula
       // gives.
       if (!compileFormula(value, o.kappa, why)) return false;
       o.hasKappa = true;
       return true;
     }, false,
     WrittenAt::curve, [](const V& o, N n, WV v) {
       return text(n, o.hasKappa, v, o.kappa.text());
     }},
    {"--tau", OptionValue::required, "FORMULA", forBoth, "Curve",
     "the torsion as a formula in s, the same way",
     [](S value, bool, V& o, std::string& why) {
       if (!compileFormula(value, o.tau, why)) return false;
       o.hasTau = true;
       return true;
     }, false,
     WrittenAt::curve, [](const V& o, N n, WV v) { return text(n, o.hasTau, v, o.tau.text()); }},
    {"--curve", OptionValue::required, "FILE.csv", forBoth, "Curve",
     "curvature and torsion from samples: a header line s,kappa,tau, then one line per "
     "increasing s",
     [](S value, bool, V& o, std::string& why) {
       // Tested before the reader is called, so that a device name is turned down without being
       // opened.
       if (isRefusedDeviceName(value, false)) {
         why = value + " is a device, not a file";
         return false;
       }
       // The samples are loaded right here, not when the curve is built, so an unreadable file
       // stops the reading of the options. curvePath is kept as well, because the option is
       // written back by its path and not by its samples.
       if (!readCurveSampleFile(value, o.samples, why, memoryAllows)) return false;
       o.curvePath = value;
       o.hasCurve = true;
       return true;
     }, false,
     WrittenAt::curve, [](const V& o, N n, WV v) { return text(n, o.hasCurve, v, o.curvePath); }},
    {"--x", OptionValue::required, "FORMULA", forBoth, "Curve",
     "the curve given by its position r(t) = (x, y, z) instead of its curvature and torsion: "
     "x as a formula in t (with --y, --z and --t-range; the program finds the arc length, "
     "kappa and tau, and draws r(t) on the ribbon it builds from them)",
     [](S value, bool, V& o, std::string& why) {
       // The last argument makes t the variable of the formula, as in --y and --z; --kappa and
       // --tau leave it out and are formulas in s.
       if (!compileFormula(value, o.x, why, 't')) return false;
       o.hasX = true;
       return true;
     }, false,
     WrittenAt::curve, [](const V& o, N n, WV v) { return text(n, o.hasX, v, o.x.text()); }},
    {"--y", OptionValue::required, "FORMULA", forBoth, "Curve", "y of r(t), the same way",
     [](S value, bool, V& o, std::string& why) {
       if (!compileFormula(value, o.y, why, 't')) return false;
       o.hasY = true;
       return true;
     }, false,
     WrittenAt::curve, [](const V& o, N n, WV v) { return text(n, o.hasY, v, o.y.text()); }},
    {"--z", OptionValue::required, "FORMULA", forBoth, "Curve", "z of r(t), the same way",
     [](S value, bool, V& o, std::string& why) {
       if (!compileFormula(value, o.z, why, 't')) return false;
       o.hasZ = true;
       return true;
     }, false,
     WrittenAt::curve, [](const V& o, N n, WV v) { return text(n, o.hasZ, v, o.z.text()); }},
    {"--t-range", OptionValue::required, "A,B", forBoth, "Curve",
     "the range of t of r(t), from A to B (A smaller than B); s = 0 at t = A",
     [](S value, bool, V& o, std::string& why) {
       double d[2];
       // !(d[0] < d[1]) refuses equal ends too, so "1,1" fails, and a NaN at either end. The local
       // array keeps `o` unchanged until both numbers have passed.
       if (!parseDoubles(value, ',', 2, d) || !(d[0] < d[1])) {
         why = "'" + value + "' is not A,B with A smaller than B";
         return false;
       }
       o.tFrom = d[0];
       o.tTo = d[1];
       o.hasTRange = true;
       return true;
     }, false,
     WrittenAt::curve, [](const V& o, N n, WV v) {
       // Kind numbers is written as the two values with a comma between them, the form that the
       // read function above splits again.
       v.kind = K::numbers;
       v.x = o.tFrom;
       v.y = o.tTo;
       return n == 0 && o.hasTRange;
     }},
    {"--integrator", OptionValue::required, "NAME", forBoth, "Curve",
     "specified (one first-order step per station, as the program always drew it; the "
     "default, but for the gallery's types) or accurate (the true curve to about 1e-9: the "
     "same stations, stepped as one exact rigid motion; what the gallery's types open with)",
     [](S value, bool, V& o, std::string& why) {
       // readIntegratorName leaves o.integrator alone when it does not know the name.
       if (!readIntegratorName(value, o.integrator)) {
         why = "'" + value + "' is neither specified nor accurate";
         return false;
       }
       o.hasIntegrator = true;
       return true;
     }, false,
     WrittenAt::stepping, [](const V& o, N n, WV v) {
       // Once given, the name is written even when it is the default, since hasIntegrator decides
       // and not the value. checkOptions relies on the same flag to tell a chosen "specified" from
       // one nobody asked for.
       return word(n, o.hasIntegrator, v, integratorOptionName(o.integrator));
     }},
    {"--frame", OptionValue::required, "NAME", forBoth, "Curve",
     "the frame the ribbon's edge follows: frenet (along the principal normal; the default), "
     "bishop (the rotation-minimising normal, which does not turn about the curve) or "
     "bishop-closed (the same, on a closed curve turned back evenly along it so that its ends "
     "meet)",
     [](S value, bool, V& o, std::string& why) {
       if (!readFrameName(value.c_str(), o.frame)) {
         why = "'" + value + "' is none of frenet, bishop and bishop-closed";
         return false;
       }
       o.hasFrame = true;
       return true;
     }, false,
     WrittenAt::stepping, [](const V& o, N n, WV v) {
       return word(n, o.hasFrame, v, frameOptionName(o.frame));
     }},
    {"--close", OptionValue::required, "PERIOD,REPEATS", forBoth, "Curve",
     "for kappa and tau that repeat with PERIOD (a number or a formula of numbers, e.g. 2*pi), "
     "set the multipliers nearest the given ones that close the curve after REPEATS periods "
     "(2 to 1000), the length to REPEATS times PERIOD and the accurate integrator "
     "(Parameters > Close the Curve...)",
     [](S value, bool, V& o, std::string& why) {
       // Only the form of the request is settled here. Whether it goes together with --steps and
       // --integrator is left to checkOptions, as those may come later on the line.
       if (!readClosingRequest(value, o.close, why)) return false;
       o.hasClose = true;
       return true;
     }, false,
     WrittenAt::stepping, [](const V& o, N n, WV v) {
       // The period is written as a number even when it was given as a formula: a request of
       // 2*pi,3 comes back as the value of 2*pi, a comma and 3.
       v.kind = K::numberAndWhole;
       v.x = o.close.period;
       v.a = o.close.repeats;
       return n == 0 && o.hasClose;
     }},
    {"--seed", OptionValue::required, "S", forBoth, "Curve",
     "seed the generator as a time of day of S would (0 to 65535)",
     [](S value, bool, V& o, std::string& why) {
       if (!parseInt(value, 0, 65535, o.seed)) {
         why = wholeNumberWhy(value, 0, 65535);
         return false;
       }
       o.seeded = true;
       return true;
     }, false,
     WrittenAt::generator, [](const V& o, N n, WV v) { return whole(n, o.seeded, v, o.seed); }},
    {"--random-state", OptionValue::required, "S,C", forBoth, "Curve",
     "the generator's state and count of draws before the build (each 0 to 65535), as the "
     "window's File > Copy View as Command gives them",
     [](S value, bool, V& o, std::string& why) {
       // parseIntPair fills ints, so the two values are held here first; the limit of 65535 is
       // what lets the casts to 16 bits below lose nothing.
       int state = 0, counter = 0;
       if (!parseIntPair(value, 0, 65535, state, counter)) {
         why = "'" + value + "' is not S,C with each from 0 to 65535";
         return false;
       }
       o.randomState = {static_cast<std::uint16_t>(state), static_cast<std::uint16_t>(counter)};
       o.hasRandomState = true;
       return true;
     }, false,
     WrittenAt::generator, [](const V& o, N n, WV v) {
       // The generator's two numbers are written in the order in which they are read, state before
       // count; exchanged, they would still be accepted but start another sequence.
       return pairOf(n, o.hasRandomState, v, o.randomState.state, o.randomState.counter, ',');
     }},

    // --- the window and the view
    {"--size", OptionValue::required, "WxH", forRenderer, "Window and view",
     "client size in pixels (default 640x480)",
     [](S value, bool, V& o, std::string& why) {
       // The limits are repeated in the message as plain text, so a change of the 2 here or of
       // maxPixels has to be made there too.
       if (parseSize(value, 2, o.windowWidth, o.windowHeight)) return true;
       why = "'" + value + "' is not WxH with each from 2 to 32767";
       return false;
     }, false,
     WrittenAt::window, [](const V& o, N n, WV v) {
       // The constant true, where other rows pass a flag, means that the size is written even when
       // nobody gave it, defaults included. --dpi does the same.
       return pairOf(n, true, v, o.windowWidth, o.windowHeight, 'x');
     }},
    {"--screen", OptionValue::required, "WxH", forRenderer, "Window and view",
     "screen size for the off-screen surface (default 1920x1080, or the window size where "
     "that is larger)",
     [](S value, bool, V& o, std::string& why) {
       if (!parseSize(value, 1, o.screenWidth, o.screenHeight)) {
         why = "'" + value + "' is not WxH with each from 1 to 32767";
         return false;
       }
       // Unlike the window's size, the screen's has a flag, because its default depends on the
       // window's size and is not a fixed pair.
       o.hasScreen = true;
       return true;
     }, false,
     WrittenAt::window, [](const V& o, N n, WV v) {
       return pairOf(n, o.hasScreen, v, o.screenWidth, o.screenHeight, 'x');
     }},
    {"--dpi", OptionValue::required, "X,Y", forRenderer, "Window and view",
     "device resolution (default 96,96)",
     [](S value, bool, V& o, std::string& why) {
       if (parseIntPair(value, 1, 10000, o.dpiX, o.dpiY)) return true;
       why = "'" + value + "' is not X,Y with each from 1 to 10000";
       return false;
     }, false,
     WrittenAt::window, [](const V& o, N n, WV v) {
       return pairOf(n, true, v, o.dpiX, o.dpiY, ',');
     }},
    {"--rotate", OptionValue::required, "AX,AY,AZ", forBoth, "Window and view",
     "turn the view (radians); repeatable, applied in order",
     [](S value, bool, V& o, std::string& why) {
       double d[3];
       if (!parseDoubles(value, ',', 3, d)) {
         why = "'" + value + "' is not AX,AY,AZ (three numbers)";
         return false;
       }
       // Appended, not stored in a field of its own, so that repeated options add up and keep
       // their order among --pan, --dolly, --lens and --view. With no write function the move is
       // never written back; the whole view is, by --view.
       o.view.push_back({ViewChange::rotate, d[0], d[1], d[2]});
       return true;
     }, false, WrittenAt::never, nullptr},
    {"--pan", OptionValue::required, "DX,DY", forBoth, "Window and view",
     "pan the view by pixels; repeatable",
     [](S value, bool, V& o, std::string& why) {
       int dx = 0, dy = 0;
       if (!parseIntPair(value, -maxPixels, maxPixels, dx, dy)) {
         why = "'" + value + "' is not DX,DY in whole pixels";
         return false;
       }
       // A ViewStep holds doubles. Whole numbers up to 32767 are exact in a double, so the cast
       // back to int in applyViewSteps loses nothing.
       o.view.push_back({ViewChange::pan, double(dx), double(dy)});
       return true;
     }, false, WrittenAt::never, nullptr},
    {"--dolly", OptionValue::required, "D", forBoth, "Window and view",
     "move the eye; repeatable",
     [](S value, bool, V& o, std::string& why) {
       double d = 0;
       // Needed only for the call: that a dolly was given shows in the list of steps, so the flag
       // is dropped.
       bool given = false;
       if (!anyNumber(value, d, given, why)) return false;
       o.view.push_back({ViewChange::dolly, d});
       return true;
     }, false, WrittenAt::never, nullptr},
    {"--lens", OptionValue::required, "F", forBoth, "Window and view",
     "multiply the field of view by F; repeatable",
     [](S value, bool, V& o, std::string& why) {
       double f = 0;
       bool given = false;
       // The factor multiplies the field of view, so zero and negative factors are refused here,
       // while --dolly takes any number.
       if (!positive(value, f, given, why)) return false;
       o.view.push_back({ViewChange::lens, f});
       return true;
     }, false, WrittenAt::never, nullptr},
    {"--view", OptionValue::required, "STATE", forBoth, "Window and view",
     "the whole view as File > Copy View as Command gives it: target, eye, the three axes, "
     "distance, extent, the two half-sizes, field of view and focal length, 21 numbers joined "
     "by commas, or by name: opening-WxH, the view a build opens with, or reset-WxH, Reset "
     "View's fit, each as made in a W x H canvas (then -WxH: the canvas it was shown in); in "
     "order with the above",
     [](S value, bool, V& o, std::string& why) {
       FittedView named;
       // A scratch viewer: the numbers are read into it only to find out now whether they can be
       // read. It is thrown away, and applyViewSteps reads the kept text again into the real one.
       Viewer check(4.0);
       const bool byName = readFittedView(value, named);
       // A value that starts with a letter can only have been meant as a name, so it gets the
       // message about names; without this test, readViewerState would judge it as numbers. An
       // empty value is excluded first, since value[0] is looked at, and goes on to
       // readViewerState.
       if (!byName && !value.empty() && ((value[0] >= 'a' && value[0] <= 'z') ||
                                         (value[0] >= 'A' && value[0] <= 'Z'))) {
         why = "'" + value + "' is not opening-WxH or reset-WxH with each from 2 to 32767 " +
               "(and, turned, the nine numbers of the axes each after a _)";
         return false;
       }
       if (!byName && !readViewerState(value, check, why)) return false;
       // The step carries the index of its text, so it has to be pushed before the text is: with
       // two texts stored, `a` becomes 2, and the next line puts this text at index 2.
       o.view.push_back(
           {byName ? ViewChange::fitted : ViewChange::state, double(o.viewStates.size())});
       o.viewStates.push_back(value);
       return true;
     }, false,
     WrittenAt::view, [](const V& o, N n, WV v) {
       // The whole view, by its numbers or by name; the moves by which it
       // was reached are not kept.
       N k = 0;
       // `k` counts only the steps that hold a whole view, as the && skips k++ for the others.
       // After --view, --pan and --view again, n = 1 finds the second view. The match is made by
       // then, so text is called with 0 and true.
       for (const ViewStep& step : o.view)
         if ((step.kind == ViewChange::state || step.kind == ViewChange::fitted) && k++ == n)
           return text(0, true, v, o.viewStates[static_cast<std::size_t>(step.a)]);
       return false;
     }},
    {"--light-below", OptionValue::none, nullptr, forBoth, "Window and view",
     "light the ribbon from below",
     [](S, bool, V& o, std::string&) { return o.lightBelow = true; }, false,
     WrittenAt::look, [](const V& o, N n, WV v) { return flag(n, o.lightBelow, v); }},
    {"--two-colour", OptionValue::none, nullptr, forBoth, "Window and view",
     "yellow for faces toward the viewer, magenta for the others",
     [](S, bool, V& o, std::string&) { return o.twoColour = true; }, false,
     WrittenAt::look, [](const V& o, N n, WV v) { return flag(n, o.twoColour, v); }},
    {"--fast-shading", OptionValue::none, nullptr, forBoth, "Window and view",
     "shade each panel flat",
     [](S, bool, V& o, std::string&) { return o.fastShading = true; }, false,
     WrittenAt::look, [](const V& o, N n, WV v) { return flag(n, o.fastShading, v); }},
    {"--grow-time", OptionValue::required, "SECONDS", forWindow, "Window and view",
     "how long View > Grow Along the Curve takes over the whole ribbon (8)",
     [](S value, bool, V& o, std::string& why) {
       return positive(value, o.growTime, o.hasGrowTime, why);
     }, false,
     WrittenAt::lesson, [](const V& o, N n, WV v) {
       return number(n, o.hasGrowTime, v, o.growTime);
     }},
    {"--outlines", OptionValue::required, "on|off", forBoth, "Window and view",
     "outline each panel in black (default on); off, each panel is edged in its own colour, "
     "for fine ribbons (View > Outlines)",
     [](S value, bool, V& o, std::string& why) {
       if (value != "on" && value != "off") {
         why = "'" + value + "' is not on or off";
         return false;
       }
       // The value is known to be one of the two words by now, so anything but "on" is "off". As
       // hasOutlines is kept too, "on" is written back when it was given, although it is the
       // default.
       o.outlines = value == "on";
       o.hasOutlines = true;
       return true;
     }, false,
     WrittenAt::look, [](const V& o, N n, WV v) {
       return word(n, o.hasOutlines, v, o.outlines ? "on" : "off");
     }},
    {"--tumble", OptionValue::required, "on|off", forWindow, "Window and view",
     "tumbling at start (default on; space turns it on or off)",
     [](S value, bool, V& o, std::string& why) {
       if (value != "on" && value != "off") {
         why = "'" + value + "' is not on or off";
         return false;
       }
       // There is no flag here, because the write function gives this option only while tumbling
       // is off: --tumble on is read, but leaves nothing to write.
       o.tumble = value == "on";
       return true;
     }, false,
     WrittenAt::tumbling, [](const V& o, N n, WV v) { return word(n, !o.tumble, v, "off"); }},
    {"--background", OptionValue::required, "COLOUR", forBoth, "Window and view",
     "white with black outlines (default); black with light outlines and text, for "
     "projectors and dark slides (View > Dark Background); transparent for PNG and SVG "
     "pictures",
     [](S value, bool, V& o, std::string& why) {
       if (value != "white" && value != "black" && value != "transparent") {
         why = "'" + value + "' is not white, black or transparent";
         return false;
       }
       // Both flags are set each time, so that a later --background replaces an earlier one. Black
       // and then white leaves both false, and white, the default, is not written back.
       o.transparent = value == "transparent";
       o.darkBackground = value == "black";
       return true;
     }, false,
     WrittenAt::look, [](const V& o, N n, WV v) {
       return word(n, o.transparent || o.darkBackground, v,
                   o.transparent ? "transparent" : "black");
     }},
    {"--at", OptionValue::required, "S", forBoth, "Window and view",
     "move the lesson's point s* to the station nearest S, as the graphs' cursor does; "
     "repeatable, in order with the keys typed and the menu items chosen",
     [](S value, bool, V& o, std::string& why) {
       double at = 0;
       // !(at >= 0) refuses a NaN along with negative numbers. Infinity would pass that test and
       // is caught by isfinite.
       if (!parseDouble(value, at) || !(at >= 0) || !std::isfinite(at)) {
         why = numberWhy(value, "a length along the curve, 0 or more");
         return false;
       }
       // A point shares the list with keys and menu items, so that the three keep their order. The
       // write function below recognises it by `typed` false and `command` 0.
       o.inputs.push_back({false, 0, 0, at});
       return true;
     }, false,
     WrittenAt::point, [](const V& o, N n, WV v) {
       // `k` counts the points alone, so each --at comes back as a value of its own, in the order
       // given, whatever keys or menu items stood between.
       N k = 0;
       for (const ProgramInput& in : o.inputs)
         if (!in.typed && in.command == 0 && k++ == n) return number(0, true, v, in.at);
       return false;
     }},
    {"--show-graphs", OptionValue::none, nullptr, forWindow, "Window and view",
     "open the Curvature and Torsion window at start (View > Curvature and Torsion...)",
     [](S, bool, V& o, std::string&) { return o.showGraphs = true; }, false,
     WrittenAt::lesson, [](const V& o, N n, WV v) { return flag(n, o.showGraphs, v); }},
    {"--show-frame", OptionValue::none, nullptr, forWindow, "Window and view",
     "show the frame's arrows at s* (View > Show Frame)",
     [](S, bool, V& o, std::string&) { return o.showFrame = true; }, false,
     WrittenAt::lesson, [](const V& o, N n, WV v) { return flag(n, o.showFrame, v); }},
    {"--grow", OptionValue::none, nullptr, forWindow, "Window and view",
     "grow the ribbon along the curve at start, from s* (View > Grow Along the Curve)",
     [](S, bool, V& o, std::string&) { return o.growAtStart = true; }, false,
     WrittenAt::lesson, [](const V& o, N n, WV v) { return flag(n, o.growAtStart, v); }},
    {"--keys", OptionValue::required, "STRING", forRenderer, "Window and view",
     "type these characters, as in the window; repeatable",
     [](S value, bool, V& o, std::string& why) {
       // Each character becomes an input of its own. Those before a refused character are already
       // in the list by then, but the false returned ends the whole reading.
       for (char c : value) {
         // Ctrl+O and Ctrl+S ask for a file in a dialog, which a headless
         // run has not.
         if (c == 0x0F || c == 0x13) {
           why = "Ctrl+O and Ctrl+S ask for a file in a dialog; --curve, --output and --svg "
                 "name the files";
           return false;
         }
         o.inputs.push_back({true, c, 0});
       }
       return true;
     }, false,
     WrittenAt::keys, [](const V& o, N n, WV v) {
       // All the characters typed as one value.
       v.kind = K::typed;
       // A pointer to the whole list is handed over, and writtenText picks the typed characters
       // from it. The loop below returns at the first typed input, so there is a value at n = 0
       // and none after it, and no value at all when nothing was typed.
       v.inputs = &o.inputs;
       for (const ProgramInput& in : o.inputs)
         if (in.typed) return n == 0;
       return false;
     }},
    {"--command", OptionValue::required, "ID", forRenderer, "Window and view",
     "choose the menu item of this number; repeatable, in order with --keys, after the view "
     "and colour options",
     [](S value, bool, V& o, std::string& why) {
       unsigned id = 0;
       if (!menuCommand(value, id, why)) return false;
       // Stored by number and in order with the keys; the item is not run here.
       o.inputs.push_back({false, 0, id});
       return true;
     }, false, WrittenAt::never, nullptr},

    // --- the renderer's outputs
    {"--output", OptionValue::required, "FILE.png", forRenderer, "Output",
     "write the window's client area after one frame: PNG, or JPEG, GIF or SVG when the name "
     "ends in .jpg or .jpeg, .gif or .svg",
     [](S value, bool, V& o, std::string& why) {
       if (!fileName(value, o.output, why)) return false;
       // The ending of the name picks the format. On a refusal o.output is already set, so the
       // values must not be used after a false.
       o.format = pictureFormatFor(value, why);
       return o.format != PictureFormat::refused;
     }, false,
     WrittenAt::output, [](const V& o, N n, WV v) {
       return text(n, !o.output.empty(), v, o.output);
     }},
    {"--animate", OptionValue::required, "SECONDS", forRenderer, "Output",
     "with --output FILE.gif: an animated GIF of that many seconds, the frames the window shows "
     "while tumbling (8 seconds are one turn)",
     [](S value, bool, V& o, std::string& why) {
       // The range test lets a NaN fail as well. Since an accepted value is above 0, the write
       // function can take o.animate > 0 as the sign that the option was given.
       if (parseDouble(value, o.animate) && o.animate > 0 && o.animate <= 600) return true;
       why = "'" + value + "' is not a number of seconds above 0, at most 600";
       return false;
     }, false,
     WrittenAt::output, [](const V& o, N n, WV v) {
       return number(n, o.animate > 0, v, o.animate);
     }},
    {"--fps", OptionValue::required, "N", forRenderer, "Output",
     "frames a second of the animation, 10 to 50 (default 25)",
     [](S value, bool, V& o, std::string& why) {
       if (!parseInt(value, 10, 50, o.fps)) {
         why = wholeNumberWhy(value, 10, 50);
         return false;
       }
       // The accepted rates include the default of 25, so the number alone would not show whether
       // the option was given.
       o.hasFps = true;
       return true;
     }, false,
     WrittenAt::output, [](const V& o, N n, WV v) { return whole(n, o.hasFps, v, o.fps); }},
    {"--animation", OptionValue::required, "turn|grow", forRenderer, "Output",
     "tumble (default), or draw the curve growing from its first station to its last",
     [](S value, bool, V& o, std::string& why) {
       if (value != "turn" && value != "grow") {
         why = "'" + value + "' is not turn or grow";
         return false;
       }
       // Only "grow" is written back; "turn" is the default and leaves `grow` false, just as if
       // the option had not been given.
       o.grow = value == "grow";
       return true;
     }, false,
     WrittenAt::output, [](const V& o, N n, WV v) { return word(n, o.grow, v, "grow"); }},
    {"--stations", OptionValue::required, "FILE.csv", forRenderer, "Output",
     "write the Ribbon's stations",
     [](S value, bool, V& o, std::string& why) { return fileName(value, o.stations, why); },
     false,
     WrittenAt::output, [](const V& o, N n, WV v) {
       return text(n, !o.stations.empty(), v, o.stations);
     }},
    {"--table", OptionValue::required, "FILE.csv", forRenderer, "Output",
     "write the curve at every drawn station: s, kappa, tau, the point and the frame T, N, B "
     "(as File > Export Table... does)",
     [](S value, bool, V& o, std::string& why) { return fileName(value, o.table, why); },
     false,
     WrittenAt::output, [](const V& o, N n, WV v) {
       return text(n, !o.table.empty(), v, o.table);
     }},
    {"--obj", OptionValue::required, "FILE.obj", forRenderer, "Output",
     "write the ribbon as a mesh (station centres and edges, one quad per Panel, the station "
     "normals)",
     [](S value, bool, V& o, std::string& why) { return fileName(value, o.obj, why); }, false,
     WrittenAt::output, [](const V& o, N n, WV v) { return text(n, !o.obj.empty(), v, o.obj); }},
    {"--svg", OptionValue::required, "FILE.svg", forRenderer, "Output",
     "write the frame as vector polygons in painter's order",
     [](S value, bool, V& o, std::string& why) { return fileName(value, o.svg, why); }, false,
     WrittenAt::output, [](const V& o, N n, WV v) { return text(n, !o.svg.empty(), v, o.svg); }},
    {"--graphs", OptionValue::required, "FILE.png", forRenderer, "Output",
     "write the kappa(s) and tau(s) graphs with the cursor at s* and the readout, as the "
     "Curvature and Torsion window draws them: PNG, or SVG when the name ends in .svg",
     [](S value, bool, V& o, std::string& why) {
       // There are three ways out after the name: an ending that pictureFormatFor refuses keeps
       // its reason, PNG and SVG are taken, and a picture format it knows but the graphs do not
       // offer, such as GIF, gets the message below.
       if (!fileName(value, o.graphs, why)) return false;
       o.graphsFormat = pictureFormatFor(value, why);
       if (o.graphsFormat == PictureFormat::refused) return false;
       if (o.graphsFormat == PictureFormat::png || o.graphsFormat == PictureFormat::svg)
         return true;
       why = "the graphs are written as PNG or SVG: the name must end in .png or .svg";
       return false;
     }, false,
     WrittenAt::output, [](const V& o, N n, WV v) {
       return text(n, !o.graphs.empty(), v, o.graphs);
     }},
    {"--graphs-size", OptionValue::required, "WxH", forRenderer, "Output",
     "the size of the --graphs picture in pixels (default 800x500)",
     [](S value, bool, V& o, std::string& why) {
       if (parseSize(value, 2, o.graphsWidth, o.graphsHeight)) return true;
       why = "'" + value + "' is not WxH with each from 2 to 32767";
       return false;
     }, false, WrittenAt::never, nullptr},
    {"--repeat", OptionValue::required, "N", forRenderer, "Output",
     "draw N frames, the view turning a little before each as while tumbling, and print their "
     "times; the last is kept",
     [](S value, bool, V& o, std::string& why) {
       // The lower limit of 1 lets the write function read o.repeat > 0 as "given".
       if (parseInt(value, 1, maxRepeat, o.repeat)) return true;
       why = wholeNumberWhy(value, 1, maxRepeat);
       return false;
     }, false,
     WrittenAt::output, [](const V& o, N n, WV v) { return whole(n, o.repeat > 0, v, o.repeat); }},
    {"--report", OptionValue::optional, nullptr, forRenderer, "Output",
     "print how exact the ribbon is: its length, the integrals of kappa and tau, the largest "
     "step angle, the frame's drift, the closure error and the numbers of the curve (total "
     "curvature and torsion, twist, writhe, the gap and angle between its ends, the linking "
     "number of a closed one, the distance from the true curve); --report=json the same as "
     "one JSON object",
     [](S value, bool given, V& o, std::string& why) {
       // `given` tells --report from --report= with nothing after the sign: the first prints text,
       // the second is refused, as an empty value is not json.
       if (given && value != "json") {
         why = "'" + value + "' is not json (--report alone prints text)";
         return false;
       }
       o.report = given ? V::Report::json : V::Report::text;
       return true;
     }, false, WrittenAt::output, [](const V& o, N n, WV v) {
       // Plain text is written as an empty value, which optionWords turns into --report without an
       // equals sign.
       return word(n, o.report != V::Report::none, v, o.report == V::Report::json ? "json" : "");
     }},

    // --- answered at once
    {"--help", OptionValue::none, nullptr, forBoth, "", "show this help and exit",
     [](S, bool, V& o, std::string&) { return o.help = true; }, true, WrittenAt::never, nullptr},
    {"-h", OptionValue::none, nullptr, forBoth, "", nullptr,
     [](S, bool, V& o, std::string&) { return o.help = true; }, true, WrittenAt::never, nullptr},
    {"--version", OptionValue::none, nullptr, forBoth, "", "show the version and exit",
     [](S, bool, V& o, std::string&) { return o.version = true; }, true, WrittenAt::never, nullptr},
};
// clang-format on

// The column where the options' help starts, and the width of a line.
constexpr std::size_t helpColumn = 25;
// With helpColumn at 25 this leaves 54 characters of help on a line.
constexpr std::size_t lineWidth = 79;

// `text` in lines of at most lineWidth - helpColumn characters, broken at
// blanks.
std::vector<std::string> wrap(const std::string& text) {
  // The loop looks for one blank at a time, starting each word just after the last one found; a
  // text with no blank left is taken to its end.
  const std::size_t width = lineWidth - helpColumn;
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // The 1 is the blank that would join the word to the line: 48 characters and a word of 5 make
    // 54 and still fit, a word of 6 does not. A word longer than the width is not broken but gets
    // a line of its own, because an empty line takes any word.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  // The last line is still waiting here. An empty text has none, so the result is then an empty
  // list.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string helpText(const OptionRow& row) {
  // row.help must not be null, as a std::string cannot be made from a null pointer. optionsUsage
  // leaves out rows without help, such as -h, before it comes here.
  std::string help = row.help;
  const std::size_t types = help.find("%types%");
  // The 7 is the length of "%types%", so the mark must be changed together with this number. Only
  // its first occurrence is replaced. The names come from the catalogue, so the help follows it.
  if (types != std::string::npos) help.replace(types, 7, curveTypeNames());
  return help;
}

std::string usageLines(const OptionRow& row) {
  std::string left = std::string("  ") + row.name;
  if (row.valueName) left += std::string(" ") + row.valueName;
  std::string out;
  const std::vector<std::string> lines = wrap(helpText(row));
  // The option's name goes out with the first line of its help, so a row whose help is an empty
  // string would print nothing at all.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string start = i == 0 ? left : std::string();
    // At least one blank must stay before the help. "  --close PERIOD,REPEATS" has 24 characters
    // and just fits; one more character and the name would get a line to itself, with the help
    // starting below it.
    if (start.size() + 1 > helpColumn) {
      out += start + "\n";
      start.clear();
    }
    // Fills up with blanks to column 25. Lines after the first start from an empty string, so this
    // is their whole indent.
    start.resize(helpColumn, ' ');
    out += start + lines[i] + "\n";
  }
  return out;
}

}  // namespace

// Must stay the reverse of readIntegratorName, so that a written --integrator can be read again.
// An integrator added to one needs its name in the other, and here it would otherwise come out as
// "specified".
const char* integratorOptionName(Integrator integrator) {
  return integrator == Integrator::accurate ? "accurate" : "specified";
}

// Names must match exactly, capitals included. On false `integrator` keeps its value.
bool readIntegratorName(const std::string& name, Integrator& integrator) {
  if (name == "specified") {
    integrator = Integrator::specified;
  } else if (name == "accurate") {
    integrator = Integrator::accurate;
  } else {
    return false;
  }
  return true;
}

// The table is filled when the program starts, so code that runs before that, such as the
// initialiser of a global in another file, must not call this.
const std::vector<OptionRow>& optionTable() {
  return rows;
}

// The name has to match in full, with its dashes; a shortened name finds nothing. Were two rows to
// share a name, the first would win. The pointer leads into the table and stays valid while the
// program runs.
const OptionRow* findOption(const std::string& name) {
  for (const OptionRow& row : rows)
    if (name == row.name) return &row;
  return nullptr;
}

// rfind with position 0 tests for a prefix without searching further. In the address's spelling
// --step-size becomes step-size; -h, which has a single dash, stays as it is.
std::string optionLabel(const std::string& name, OptionSpelling spelling) {
  if (spelling == OptionSpelling::address && name.rfind("--", 0) == 0) return name.substr(2);
  return name;
}

// Reads from left to right and stops at the first problem. `o` then holds whatever was read before
// it, so it is of use only when the result is true. Of options that store a single value, the last
// one given counts, as each reading overwrites the one before.
bool readOptions(const std::vector<std::string>& args, unsigned use, OptionValues& o,
                 std::string& problem, OptionSpelling spelling) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--name=value" is "--name" with its value; any other word is a name
    // alone.
    const std::size_t equals = arg.find('=');
    // Only the first equals sign splits, so a value may hold others. The two dashes are required:
    // "-h=1" is kept whole and reported as an unknown option.
    const bool hasValue = arg.rfind("--", 0) == 0 && equals != std::string::npos;
    const std::string name = hasValue ? arg.substr(0, equals) : arg;
    const std::string label = optionLabel(name, spelling);
    const OptionRow* row = findOption(name);
    // A row that exists but is not meant for this `use` is treated as if there were none, so an
    // option of the renderer alone is unknown to the window.
    if (!row || !(row->use & use)) {
      if (spelling == OptionSpelling::address)
        problem = "the address has no field " + label;
      else if (name.rfind("-", 0) == 0)
        problem = "unknown option " + name;
      else
        problem = "unexpected argument \"" + arg + "\"";
      return false;
    }
    std::string value;
    bool given = hasValue;
    if (hasValue) value = arg.substr(equals + 1);
    switch (row->value) {
      case OptionValue::none:
        if (hasValue) {
          problem = label + ": takes no value";
          return false;
        }
        break;
      case OptionValue::required:
        if (!hasValue) {
          if (i + 1 >= args.size()) {
            problem = label + ": missing value";
            return false;
          }
          // The next word is taken whatever it looks like, so "--dolly -3" works, and "--output
          // --svg" takes "--svg" for the file's name. Moving i on keeps the loop from reading the
          // value as an option.
          value = args[++i];
          given = true;
        }
        break;
      case OptionValue::optional:
        // Without an equals sign the value stays empty and `given` false. The next word is not
        // taken, as it could not be told from a further argument.
        break;
    }
    std::string why;
    // The row only gives the reason; the option's name is put before it here, in the spelling the
    // caller asked for.
    if (!row->read(value, given, o, why)) {
      problem = label + ": " + why;
      return false;
    }
    // The first of these ends the reading: what follows is not looked at.
    if (row->endsReading) return true;
  }
  // Combinations are judged once everything is read, so the order of the options makes no
  // difference to them. --help and --version have returned before this and so answer even beside
  // options that contradict each other.
  return checkOptions(o, problem, spelling);
}

// Changes nothing in `o` and reports the first conflict it meets. It takes values from anywhere,
// not just from readOptions, so a caller that fills an OptionValues itself can have it checked
// too.
bool checkOptions(const OptionValues& o, std::string& problem, OptionSpelling spelling) {
  if (o.parametric()) {
    // Finds the first one missing in the order x, y, z, range: with --x and --z alone it is --y.
    // The message names the full set and then this one.
    const char* missing = !o.hasX ? "--x" : !o.hasY ? "--y" : !o.hasZ ? "--z"
                          : !o.hasTRange ? "--t-range" : nullptr;
    if (missing) {
      problem = "a curve r(t) needs " + optionLabel("--x", spelling) + ", " +
                optionLabel("--y", spelling) + ", " + optionLabel("--z", spelling) + " and " +
                optionLabel("--t-range", spelling) + ": " + optionLabel(missing, spelling) +
                " is missing";
      return false;
    }
    // These would give the curvature or torsion a second source. Only the first one found is
    // named, --curve before --kappa before --tau, so a user with several is told of them one at a
    // time.
    if (o.hasCurve || o.hasKappa || o.hasTau) {
      problem = "r(t) gives the curvature and the torsion both; leave out " +
                optionLabel(o.hasCurve ? "--curve" : o.hasKappa ? "--kappa" : "--tau", spelling);
      return false;
    }
    // A curve with no frame at its start has nothing to draw.
    const ParametricCurve curve = o.parametricCurve();
    // Built only to learn whether it can be; the result is dropped at the end of this block, and
    // `why` is passed on as the whole message, without an option's name before it.
    ParametricArcLength arc;
    std::string why;
    if (!arc.build(curve, why)) {
      problem = why;
      return false;
    }
  }
  // REPEATS times PERIOD fixes the length, so a number of steps given as well would contradict it.
  // --step-size may still be given.
  if (o.hasClose && o.hasSteps) {
    problem = optionLabel("--close", spelling) +
              " sets the steps to cover the periods; leave out " + optionLabel("--steps", spelling);
    return false;
  }
  // Only an integrator asked for by name can conflict: no --integrator at all passes, as does
  // "accurate", although o.integrator may hold "specified" in the first case.
  if (o.hasClose && o.hasIntegrator && o.integrator != Integrator::accurate) {
    problem = optionLabel("--close", spelling) + " draws with the accurate integrator; leave out " +
              optionLabel("--integrator", spelling) + " specified";
    return false;
  }
  // With --curve and both formulas, --kappa is named first; --tau is reported on the next try.
  if (o.hasCurve && (o.hasKappa || o.hasTau)) {
    problem = optionLabel("--curve", spelling) +
              " gives the curvature and the torsion both; leave out " +
              optionLabel(o.hasKappa ? "--kappa" : "--tau", spelling);
    return false;
  }
  return true;
}

std::string optionsUsage(unsigned use, bool headings) {
  std::string out;
  // A start value that is no row's heading. It makes the first row count as a new group and shows
  // below that no blank line is due before the first heading.
  std::string group = "\x01";
  for (const OptionRow& row : rows) {
    // Rows are dropped before the headings are looked at, so a group with no row for this `use`
    // leaves no heading behind.
    if (!(row.use & use) || !row.help) continue;
    // A heading is printed whenever the group changes, so the rows of a group must stand together
    // in the table, or its heading would come twice. The last rows have an empty group: they are
    // set off by a blank line but get no heading.
    if (headings && group != row.group) {
      if (group != "\x01") out += "\n";
      group = row.group;
      if (!group.empty()) out += group + ":\n";
    }
    out += usageLines(row);
  }
  return out;
}

// Applies the same test as optionsUsage, so the names listed are those the help shows; -h, which
// has no help text, is in neither.
std::vector<std::string> optionNames(unsigned use) {
  std::vector<std::string> names;
  for (const OptionRow& row : rows)
    if ((row.use & use) && row.help) names.push_back(row.name);
  return names;
}

// Runs the steps in the order in which they were given, each on the view the one before has left;
// turning and then panning is not the same as the other way round.
void applyViewSteps(const OptionValues& o, Viewer& viewer) {
  for (const ViewStep& s : o.view) switch (s.kind) {
      // Here `a` is no measure but the index into viewStates that the --view row stored, held as a
      // double like the other fields.
      case ViewChange::state: {
        std::string unused;  // read once already, when the option was
        readViewerState(o.viewStates[static_cast<std::size_t>(s.a)], viewer, unused);
        break;
      }
      case ViewChange::rotate:
        viewer.rotate(s.a, s.b, s.c);
        break;
      case ViewChange::pan:
        viewer.pan(static_cast<int>(s.a), static_cast<int>(s.b));
        break;
      case ViewChange::dolly:
        viewer.dolly(s.a);
        break;
      case ViewChange::lens:
        // The factor applies to the field of view as it is at this step, so a --lens after a
        // --view starts from that view's field and repeated factors build on one another.
        viewer.setFieldOfView(viewer.fieldOfView * s.a);
        break;
      // This step does not go through `viewer`: useFittedView is given only what the text named.
      case ViewChange::fitted: {
        FittedView named;  // read once already, when the option was
        if (readFittedView(o.viewStates[static_cast<std::size_t>(s.a)], named))
          useFittedView(named);
        break;
      }
    }
}

namespace {

// Turns a value into the text that follows the option's name. It reads just the fields that belong
// to `kind`; the others may be left over from an earlier option.
std::string writtenText(const WrittenValue& v) {
  switch (v.kind) {
    case K::word:
      return v.word;
    case K::text:
      return *v.text;
    case K::number:
      return exactNumber(v.x);
    case K::whole:
      return std::to_string(v.a);
    case K::pair:
      return pair(v.a, v.b, v.between);
    case K::numbers:
      return exactNumber(v.x) + "," + exactNumber(v.y);
    case K::numberAndWhole:
      return exactNumber(v.x) + "," + std::to_string(v.a);
    // Leaves the switch for the loop below, which gathers the typed characters and passes over
    // points and menu items: h, a point and e give "he". A new kind needs a case of its own, or it
    // would end up there and read v.inputs.
    case K::typed:
      break;
  }
  std::string keys;
  for (const ProgramInput& in : *v.inputs)
    if (in.typed) keys += in.character;
  return keys;
}

}  // namespace

// Goes through the table once for each place of WrittenAt, so the result is ordered by place and,
// within a place, by the table. `never` has to stay the last value of that enum, as it is where
// the loop stops.
std::vector<WrittenOption> writtenOptions(const OptionValues& o) {
  std::vector<WrittenOption> written;
  // One value is reused for all rows, so a write function must set the kind and each field that
  // the kind uses. It is turned into text at once, before the next call overwrites it.
  WrittenValue v;
  for (int at = 0; at < static_cast<int>(WrittenAt::never); ++at)
    for (const OptionRow& row : rows) {
      if (!row.write || static_cast<int>(row.writtenAt) != at) continue;
      // Asks for n = 0, 1, 2 and so on until the row has no more. A write function must return
      // false at some n, or this would not end; those for a single value do so at n = 1.
      for (std::size_t n = 0; row.write(o, n, v); ++n) written.push_back({&row, writtenText(v)});
    }
  return written;
}

// Gives the words as readOptions takes them, a name and its value as two separate words. Nothing
// is quoted here; a value with blanks is still one word.
std::vector<std::string> optionWords(const std::vector<WrittenOption>& written, unsigned use,
                                     const std::string& first) {
  std::vector<std::string> words;
  // Put before the options as it is; an empty one is left out, so the list then starts with the
  // first option.
  if (!first.empty()) words.push_back(first);
  for (const WrittenOption& w : written) {
    // The row must serve every use asked for, where readOptions is content with one in common:
    // asked for several uses at once, this leaves out options that just one of them knows.
    if ((w.row->use & use) != use) continue;
    // An optional value only after an equals sign: --report=json.
    if (w.row->value == OptionValue::optional) {
      words.push_back(w.row->name + (w.value.empty() ? "" : "=" + w.value));
      continue;
    }
    words.push_back(w.row->name);
    // A switch gets its name alone. An empty value of an option that requires one is still written
    // as a word, or readOptions would take the next name for it.
    if (w.row->value == OptionValue::required) words.push_back(w.value);
  }
  return words;
}
