#pragma once

// The files of one run of spirelle-render: checked and started before
// anything is drawn, written after the frame, and put in place together,
// all of them or none.

#include <string>
#include <vector>

#include "output/output_file.h"

struct RunOutputs {
  OutputFile picture, stations, mesh, vector, table, graphs;
  std::vector<OutputFile*> started;
};

// Starts the file of every option that names one (an empty path: none).
// Returns 0 when all are started, 2 when two options name one file (nothing
// is started), 1 when a file cannot be started (none stays started);
// `problem` says which and why.
int startOutputs(const std::string& png, const std::string& csv, const std::string& obj,
                 const std::string& svg, const std::string& table, const std::string& graphs,
                 RunOutputs& outputs,
                 std::string& problem);
