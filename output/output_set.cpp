/*
 * Checks that the outputs of a run are different files, then replaces their targets as a group.
 * Each file is finished before the first commit, so a failure while finishing replaces no target.
 * The lock on the targets is held until commitAll returns.
 */
#include "output/output_set.h"

#include "platform/files.h"
#include "platform/output_lock.h"

bool outputsAreDistinct(const std::vector<NamedOutput>& outputs, std::string& problem) {
  for (std::size_t i = 0; i < outputs.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (outputs[i].path == outputs[j].path || sameFile(outputs[i].path, outputs[j].path)) {
        problem = outputs[j].what + " and " + outputs[i].what + " name the same file " +
                  outputs[i].path + "; give each output its own file";
        return false;
      }
  return true;
}

bool commitAll(const std::vector<OutputFile*>& files, std::string& problem) {
  bool whole = true;
  for (OutputFile* f : files) {
    // finish() stands left of the && so that it runs for every file even after one has failed;
    // `whole` keeps the first problem from being overwritten.
    if (!f->finish() && whole) {
      problem = f->problem();
      whole = false;
    }
  }
  if (!whole) {
    for (OutputFile* f : files) f->discard();
    return false;
  }
  // Another run putting files into the same folders waits, and so do we.
  std::vector<std::string> targets;
  for (OutputFile* f : files) targets.push_back(f->target());
  const OutputLock lock(targets);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i]->commit()) continue;
    problem = files[i]->problem();
    if (i > 0) problem += " (the outputs before it were already replaced)";
    for (OutputFile* f : files) f->discard();
    return false;
  }
  return true;
}
