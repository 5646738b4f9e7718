// Where the program's own files are: the pictures (assets/), the sounds
// (SOUND/) and the read-me (readme.txt), all in one data folder.
#pragma once

#include <QString>

#include <filesystem>
#include <vector>

namespace zelvora::desktop {

struct DataLocation {
    QString folder;  // absolute, holds assets/, SOUND/ and readme.txt

    QString assets() const { return folder + QStringLiteral("/assets"); }
    QString readme() const { return folder + QStringLiteral("/readme.txt"); }
    // Where the cue files are looked for, in order: the working directory
    // first (a SOUND folder there is played instead, as on the device), then
    // the data folder. The working directory is given as an empty path, so
    // that it is taken when the files are opened.
    std::vector<std::filesystem::path> soundFolders() const;
};

// The data folder of a program in programFolder: the program's own folder
// when it holds the pictures (the build tree, or a copied program folder),
// else the installed data folder relative to the program (so a moved install
// tree still works), else the data folder of the configured install prefix.
// When none holds the pictures, the relative install folder is returned, so
// that the message about the first missing picture names where it belongs.
DataLocation findDataLocation(const QString& programFolder);

// Where the SDL module of a program in programFolder may be, in the same
// order: beside the program (the build tree), the installed module folder
// relative to the program, and that of the configured install prefix.
std::vector<std::filesystem::path> sdlModuleCandidates(const QString& programFolder);

// The folder a running program is in.
QString programFolder();

}  // namespace zelvora::desktop
