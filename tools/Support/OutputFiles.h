#pragma once
// What the programs for users share about the files they write: whether an output is an input
// under another spelling, and the words for the refusals and failures that follow.

#include <filesystem>
#include <string>

namespace ToolSupport {

// Whether two names reach the same file on the path the file system uses: the same full path
// (under Windows without regard to case), or, for files that exist, the same file on the same
// volume (links, hard links and other spellings included).
bool SameFile(const std::filesystem::path &a, const std::filesystem::path &b);

// A name as the C library's narrow file functions take it (the ANSI code page under Windows), for
// SameFile.
std::filesystem::path PathOfNarrowName(const std::string &name);

// The reason for refusing an output that names the same file as another role: "the output B is the
// input (A) itself: give the output another name (an input is never overwritten)", or, for another
// output, "... as well: give each output a name of its own". A role as "the output".
std::string SameFileRefusal(const std::string &role, const std::string &path, const std::string &otherRole,
                            const std::string &otherPath, bool otherIsOutput);

// The reason for a write that failed for want of space, with what to do.
std::string DiskFullReason();

} // namespace ToolSupport
