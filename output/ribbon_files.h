#pragma once

#include <string>

// The ribbon out to other tools: its stations as a table, a mesh for
// modelling programs and slicers, and the painted frame as vector polygons
// for documents. Each writes into an OutputFile and answers false when the
// file failed or the content was refused; the file says why.

#include "output/output_file.h"
#include "render/canvas.h"
#include "ribbon/ribbon_core.h"
#include "view/viewer.h"

// CSV: a header line, then one line per station (its index, the centre, the
// edge and the normal), every number with all the digits a double needs.
bool writeStations(OutputFile& file, const RibbonStation* stations, int n);

// Wavefront OBJ: the centre and the edge point of every station (in that
// order, station 0 first), one normal per station, one quad per Panel
// (centre i, edge i, edge i + 1, centre i + 1). Refused when a coordinate is
// not a finite number within single precision's range (what mesh tools
// read).
bool writeObj(OutputFile& file, const RibbonStation* stations, int n);

// SVG of the frame the Canvas last drew for this Viewer and Ladder: the
// background, then every drawn Panel in painter's order, filled in its colour
// and outlined in the outline colour (in its own colour when the Canvas has
// its outlines off), on the window's pixel grid. Without `background` the
// drawing has no background: transparent where no Panel is. `over` is SVG
// drawn over the Panels (the frame's arrows), as the window draws it after
// them.
bool writeSvg(OutputFile& file, const Canvas& canvas, const Viewer& viewer, const Panel* panels,
              int count, bool background = true, const std::string& over = std::string());
