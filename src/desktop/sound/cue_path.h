// Where a cue's file is on this machine. The device names its files the way
// its home platform does: relative to the working directory, with
// backslashes, on a file system that ignores letter case (".\SOUND\START.WAV").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelvora::desktop {

// Joins the device's path to baseDir. Each part of the path that is not
// there with the exact spelling is matched without regard to case, so a
// "sound/start.wav" on disk answers ".\SOUND\START.WAV". Parts that match
// nothing are kept as written, so that a failed open names them.
std::filesystem::path resolveCuePath(std::string_view devicePath, const std::filesystem::path& baseDir);

// Resolves the device's path against each folder in turn and takes the first
// file that is there; an empty folder stands for the working directory at the
// time of the call. When none is, the last folder's answer is returned, so
// that a failed open names the place the file was expected most.
std::filesystem::path locateCueFile(std::string_view devicePath, const std::vector<std::filesystem::path>& folders);

// The message of an open that failed: the file, where it lies, and why.
std::string cannotPlayMessage(const std::filesystem::path& file, const std::string& reason);

}  // namespace zelvora::desktop
