#pragma once

// The curve types, one row each. Everything the program knows of a type
// comes from its row: the Types menu's commands and keys (rows of the
// command table, app/commands.cpp), --type of the program, the renderer and
// the page address, File > Copy View as Command, the help page's table
// (checked against it by tests/test_curve_types.cpp) and the tests.
//
// Adding a type:
//   1. its CurveType value (curve_params.h) and its two functions
//      (curve_types.cpp, reading the multipliers as the others do);
//   2. its row at the end of curveCatalogue below;
//   3. its MENUITEM line in app/spirelle.rc (its id the next of the type
//      block, IDM_TYPE_SEVENTH + n, app/menu_ids.h), and its row in the help
//      page's table (docs/spirelle-help.html).

#include <string>
#include <string_view>

#include "curve/curve_params.h"

// How a type opens: after the usual fit (distance 1.5 x the stations'
// radius about their mean), the view turned from the start-up orientation by
// ax, ay, az as --rotate turns it, then moved by dolly as --dolly moves it,
// far enough that it stays whole in a window twice as wide as it is high
// (the 60 degree lens spans the width: a wide window sees less height).
// None (all zero): the view keeps its orientation and the fit's distance.
struct OpeningView {
  double ax = 0.0, ay = 0.0, az = 0.0;
  double dolly = 0.0;
  constexpr bool given() const { return ax != 0.0 || ay != 0.0 || az != 0.0 || dolly != 0.0; }
};

struct CurveTypeRow {
  CurveType type;
  const char* name;        // as the menu and the help page show it: "Phone-cord"
  const char* optionName;  // --type and the page address's type=: "phone-cord"
  char key;                // the key that chooses it in the window
  CurveFunction kappa;     // its curvature and torsion; each reads the
  CurveFunction tau;       // multipliers from curveParams when called
  int steps;               // the presets the type brings
  double stepSize;
  double width;
  // Its curvature and torsion as formulas the formula reader takes (with
  // both multipliers 1; curve/formula.h), null where there are none (the
  // random walks, the Trefoil Knot's samples). They build the same stations,
  // bit for bit.
  const char* kappaFormula;
  const char* tauFormula;
  // The same as the help page's table writes them (K and M the multipliers).
  const char* kappaHelp;
  const char* tauHelp;
  const char* stepSizeHelp;  // the step size as the table shows it
  // The view it opens with where the fit alone would not show it whole
  // (app/build_ribbon.h applies it); none for the first six.
  OpeningView opening{};
  // The integrator it opens with (state/program_state.h's applyCurveType):
  // the first six types the program's own stepping; the gallery, whose
  // shapes are known, the accurate integrator, so that they open as the
  // true curves (the Circle closed, linking number 0).
  Integrator integrator = Integrator::specified;
};

inline constexpr CurveTypeRow curveCatalogue[] = {
    {CurveType::Pseudobaseball, "Pseudobaseball", "pseudobaseball", '1',
     pseudobaseballKappa, pseudobaseballTau, 125, 0.1, 0.3, "1", "sin(s)", "K",
     "M &middot; sin s", "0.1"},
    {CurveType::Helix, "Helix", "helix", '2', helixKappa, helixTau, 125, 0.1, 0.3, "1", "1",
     "K", "M", "0.1"},
    {CurveType::Vortex, "Vortex", "vortex", '3', vortexKappa, vortexTau, 200, 0.02, 0.1, "s",
     "5 / (s + 1)", "K &middot; s", "5 M / (s + 1)", "0.02"},
    {CurveType::PhoneCord, "Phone-cord", "phone-cord", '4', phoneCordKappa, phoneCordTau, 160,
     0.1, 0.2, "sin(s) * 10", "3", "10 K &middot; sin s", "3 M", "0.1"},
    {CurveType::Ruffle, "Ruffle", "ruffle", '5', ruffleKappa, ruffleTau, 100, 0.37699111836,
     3.5, "cos(s)*0.6", "sin(s)*0.6", "0.6 K &middot; cos s", "0.6 M &middot; sin s",
     "0.37699111836 (about 0.12 &pi;)"},
    {CurveType::Random, "Random", "random", '6', randomKappa, randomTau, 125, 0.1, 0.3,
     nullptr, nullptr, "K &middot; a random walk", "M &middot; a random walk", "0.1"},
    // The textbook gallery: curves whose shape is known in closed form, each
    // whole at its presets and its opening view (the flat Circle and Clothoid
    // face on, the Trefoil Knot down its axis of symmetry).
    {CurveType::Circle, "Circle", "circle", '7', circleKappa, circleTau, 64,
     0.09973310011396169, 0.3, "1", "0", "K", "0", "2&pi; / 63 (one turn in 63 steps)",
     {1.25, 0.8, 0.0, 2.0}, Integrator::accurate},
    {CurveType::Clothoid, "Clothoid", "clothoid", '8', clothoidKappa, clothoidTau, 101,
     0.05, 0.1, "s", "0", "K &middot; s", "0", "0.05", {1.25, 0.8, 0.0, 0.5}, Integrator::accurate},
    {CurveType::ConicalHelix, "Conical Helix", "conical-helix", '9', conicalHelixKappa,
     conicalHelixTau, 201, 0.1, 0.3, "2/(s+1)", "1/(s+1)", "2 K / (s + 1)", "M / (s + 1)",
     "0.1", {2.8, -0.85, 0.0, 5.5}, Integrator::accurate},
    {CurveType::ClosedPrecession, "Closed Precession", "closed-precession", '0',
     closedPrecessionKappa, closedPrecessionTau, 201, 0.031415926535897934, 0.1, "-sqrt(3)*sin(s)",
     "sqrt(3)*cos(s)", "&minus;&radic;3 K &middot; sin s", "&radic;3 M &middot; cos s",
     "2&pi; / 200 (once round in 200 steps)", {-0.8, 0.0, 0.0, 1.5}, Integrator::accurate},
    // A knot from samples of its curvature and torsion (curve/trefoil.h):
    // once round in 300 steps.
    {CurveType::TrefoilKnot, "Trefoil Knot", "trefoil-knot", 'e', trefoilKappa, trefoilTau,
     301, 0.09608763399648093, 0.3, nullptr, nullptr,
     "K &middot; samples, 0.206 to 0.777", "M &middot; samples, &minus;0.222 to 0.353",
     "L / 300 (once round in 300 steps), L = 28.826", {2.0, 0.4, 1.3, 4.5}, Integrator::accurate},
};
inline constexpr int curveTypeCount = sizeof curveCatalogue / sizeof curveCatalogue[0];

// Rows are in the order of the CurveType values.
constexpr const CurveTypeRow& curveTypeRow(CurveType type) {
  return curveCatalogue[static_cast<int>(type)];
}
// The row of a --type name; null when there is none.
const CurveTypeRow* findCurveType(std::string_view optionName);
// The row whose curvature and torsion the curve has now (whatever its
// multipliers and presets); null for the user's formulas or samples.
const CurveTypeRow* curveTypeShown();
// "pseudobaseball, helix, ... or random", for usage texts and messages.
std::string curveTypeNames();
