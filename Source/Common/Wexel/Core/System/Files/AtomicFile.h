#pragma once

#include <cstdio>
#include <functional>

namespace Wexel::System {

// Writes a file whole or not at all. Every file the framework writes (presets, settings, model
// files, pictures, hosted plug-ins' presets) goes through here: the content is written to a
// temporary file beside the target, flushed to the disk, then renamed over the target in one step.
// A failure anywhere (the writer's own, a full disk, a target that cannot be replaced) removes the
// temporary file and leaves the target as it was; a reader of the target sees the old file or the
// new one, never a part of either.
//
// write gets the open temporary file and returns false on a failure of its own; what it writes is
// checked afterwards too. A text file is opened in the platform's text mode (line ends as the
// platform writes them). False when path is null.
bool WriteFileAtomically(const char *path, const std::function<bool(std::FILE *)> &write, bool text = false);

namespace AtomicFilePlatform {

// The platform's half of the write: the identifier of this process (for unique temporary names),
// pushing a flushed file's data to the disk, and replacing target by source in one step (which
// moves source when target does not exist).
unsigned long CurrentProcessId();
bool SyncToDisk(std::FILE *file);
bool ReplaceTarget(const char *source, const char *target);

} // namespace AtomicFilePlatform

} // namespace Wexel::System
