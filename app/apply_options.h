#pragma once

// What the options do: one application of OptionValues (app/options.h) for
// the window's command line, the page's address and spirelle-render. The
// curve they give is installed the same way for all three; what is done
// differently where they act (the window's menu items and their marks, its
// message boxes; the renderer's own canvas and its messages on a terminal)
// is the place's.

#include "app/close_the_curve.h"
#include "app/options.h"

class OptionPlace {
 public:
  virtual ~OptionPlace() = default;
  // The renderer draws the type the options name or the default one, from
  // that type's presets, a formula beside it replacing only that type's
  // function. A window keeps its curve unless a type is named, and formulas
  // without one are a curve of their own (one left out is the default
  // curve's: "1" for kappa, "sin(s)" for tau).
  virtual bool startsFromType() const = 0;
  // The curve the options give is installed: the window marks its Types
  // item, the integrator and the frame.
  virtual void showCurve(const OptionValues&) {}
  // Closes the curve as Parameters > Close the Curve... does; false when it
  // could not be, the place having said why.
  virtual bool closeCurve(const ClosingRequest& request) = 0;
  // The light, the colours, the shading and the background as the options
  // ask for them.
  virtual void setLightBelow(bool below) = 0;
  virtual void setTwoColour(bool two) = 0;
  virtual void setFastShading(bool fast) = 0;
  virtual void setOutlines(bool on) = 0;
  virtual void setDarkBackground(bool dark) = 0;
  // Only a picture's background is transparent: the renderer's.
  virtual void setTransparent() {}
  // The window's alone: how long growing takes, tumbling at start, the
  // lesson view at start.
  virtual void setGrowTime(double) {}
  virtual void setTumbling(bool) {}
  virtual void openLesson(const OptionValues&) {}
};

// Installs the curve the options give (the type and its presets, the
// parameters, the generator, the integrator, the frame, the user's formulas,
// samples or r(t)), raising rebuildPending; closes it when they ask; sets
// the look and the window's state. The view (--rotate ... --view) is
// changed after the first build, by applyViewSteps (app/options.h); the
// lesson's point comes with the inputs. False when the curve could not be
// closed.
bool applyOptions(const OptionValues& options, OptionPlace& place);

// The curve part alone, as above.
void applyCurveOptions(const OptionValues& options, bool startsFromType);
