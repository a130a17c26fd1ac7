#pragma once

// Several outputs of one run, replaced all together or not at all.

#include <string>
#include <vector>

#include "output/output_file.h"

struct NamedOutput {
  std::string what;  // how the user named it, e.g. "--output"
  std::string path;
};

// False, with `problem` saying which two, when two of the outputs would be
// one file: the second would silently take the first one's place.
bool outputsAreDistinct(const std::vector<NamedOutput>& outputs, std::string& problem);

// Finishes every file; only when all of them are whole does it put them in
// their targets' places. Otherwise every one is discarded and `problem` is
// the first failure. A replacement failing part-way (the folder changed
// under us) leaves the earlier ones replaced; that is said in `problem`.
bool commitAll(const std::vector<OutputFile*>& files, std::string& problem);
