#pragma once

// The ribbon out to other tools: a mesh for modelling programs and slicers,
// and the painted frame as vector polygons for documents.

#include <string>

#include "render/canvas.h"
#include "ribbon/ribbon.h"
#include "view/viewer.h"

// Wavefront OBJ: the centre and the edge point of every station (in that
// order, station 0 first), one normal per station, one quad per Panel
// (centre i, edge i, edge i + 1, centre i + 1). False with `problem` set when
// a coordinate is not a finite number within single precision's range (what
// mesh tools read) or the file cannot be written.
bool writeObj(const std::string& path, const RibbonStation* stations, int n, std::string& problem);

// SVG of the frame the Canvas last drew for this Viewer and Ladder: the
// background, then every drawn Panel in painter's order, filled in its colour
// and outlined in the outline colour, on the window's pixel grid.
bool writeSvg(const std::string& path, const Canvas& canvas, const Viewer& viewer,
              const Panel* panels, int count, std::string& problem);
