#pragma once

// Windows' reserved device names: CON, PRN, AUX, NUL, COM0 to COM9 and LPT0
// to LPT9 (also as COM¹, COM², COM³ and LPT¹ to LPT³), in any case, with any
// extension and with blanks or dots after them, name a device in every
// folder, except in a path that starts with \\?\, which Windows hands to
// the file system as it is. Opening one for reading can wait forever (a
// serial port, the console), and writing "aux.png" writes no file at all.

#include <string>

// Whether the last part of `path` is such a name.
bool isWindowsDeviceName(const std::string& path);

// Whether this system refuses `path` as a device where a file is meant:
// false everywhere but on Windows. For writing, the bare names NUL and CON
// stay what they always were there, the bit bucket and the console (as
// /dev/null and /dev/stdout), written in place; every other device name,
// and these with an extension, is refused.
bool isRefusedDeviceName(const std::string& path, bool forWriting);
