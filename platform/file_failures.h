#pragma once

// The failures planned by failFileStep, shared by both systems' file calls.

#include <cstddef>

#include "platform/files.h"

// True when this call of `step` is the one planned to fail. A write of
// `size` bytes fails once the bytes allowed before it are used up; a shorter
// allowance is used up by this write.
bool plannedFileFailure(FileStep step, std::size_t size = 0);
