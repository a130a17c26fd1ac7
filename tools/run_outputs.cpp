/*
 * Opens the run's output files in two passes, comparing the given paths first, so that a clash is
 * reported before any file is opened.
 */
#include "tools/run_outputs.h"

#include "output/output_set.h"

int startOutputs(const std::string& png, const std::string& csv, const std::string& obj,
                 const std::string& svg, const std::string& table, const std::string& graphs,
                 RunOutputs& outputs,
                 std::string& problem) {
  const struct {
    const char* option;
    const std::string& path;
    OutputFile& file;
  } named[] = {{"--output", png, outputs.picture},
               {"--stations", csv, outputs.stations},
               {"--obj", obj, outputs.mesh},
               {"--svg", svg, outputs.vector},
               {"--table", table, outputs.table},
               {"--graphs", graphs, outputs.graphs}};
  std::vector<NamedOutput> paths;
  for (const auto& n : named)
    if (!n.path.empty()) paths.push_back({n.option, n.path});
  if (!outputsAreDistinct(paths, problem)) return 2;
  for (const auto& n : named) {
    if (n.path.empty()) continue;
    if (!n.file.open(n.path)) {
      problem = n.file.problem();
      // The file that failed was not added to `started`: if --obj fails after --output and
      // --stations were opened, those two are discarded here.
      for (OutputFile* f : outputs.started) f->discard();
      outputs.started.clear();
      return 1;
    }
    // The pointer leads into `outputs` itself, so a copied or moved RunOutputs would still point
    // at the old one's files.
    outputs.started.push_back(&n.file);
  }
  return 0;
}
