#pragma once
// Names that Windows opens as a device in any folder, spelled as a skin may write them: any case,
// with or without an extension, below a sub-folder, the ports, the console's and the clock's own
// names. A path that must never reach the file system is tried with each.

namespace WexelTest {

inline constexpr const char *kDeviceNames[] = {
    "COM1",    "com9.dat",   "LPT9.txt", "nul.as",     "NUL",    "lib/Nul.txt",
    "aux.txt", "lib/con.as", "prn.as",   "conout$.as", "CONIN$", "Clock$.txt",
};

} // namespace WexelTest
