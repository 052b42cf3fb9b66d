#pragma once

#include "Wave/WavWriter.h"

#include <functional>
#include <string>

namespace QuarvexBench {

// Writes a WAVE file whole or not at all, as every file is written (Wexel::System::WriteFileAtomically):
// under a temporary name beside it, renamed over the old file once complete. fill writes the samples
// through the writer, opened on the temporary file, and returns false to give up (an interrupt). A
// failure (the writer's, the file system's, fill giving up) leaves the old file as it was and no
// temporary file, and puts the reason, which names the file, in error: for a full disk, that it is
// full and what to do; for another failure to write, the system's words after the writer's.
bool WriteWaveFile(const std::string &path, int channels, int sampleRate, Wave::CWavWriter::TFormat format,
                   const std::function<bool(Wave::CWavWriter &)> &fill, std::string *error);

} // namespace QuarvexBench
