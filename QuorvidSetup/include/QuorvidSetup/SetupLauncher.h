#pragma once
// The role QuorvidSetup takes from the name it runs under, and the program a launcher
// copy starts.
#include <string>
#include <vector>

enum class SetupRole { Settings, Uninstall, Launcher };

// title is the program's file name without folder; word the first argument that is not
// a switch. "uninstall" is the uninstall word in exactly that spelling.
SetupRole SetupRoleOf(const std::string& title, const std::string& word);
// The model program a launcher named title starts: a trailing "x64" (once, exactly)
// picks the 64-bit folder and is dropped from the name.
std::string SetupLauncherTarget(const std::string& installFolder, const std::string& title);

// 1 when the 64-bit model folder exists in installFolder, 0 for the 32-bit one only,
// -1 when nothing is installed.
int SetupInstallState(const std::string& installFolder);
// The folder field's rule for a new installation: the text without one trailing "/",
// then without a trailing "x64", then without a trailing "QuorModel", with "/" added;
// with the box ticked "QuorModel" (+ "x64" for 64 bits) and "/" are appended.
std::string SetupFolderWithSuffix(const std::string& current, bool makeFolder, bool x64);

// The shared libraries this process loaded from the folder of its own program (the
// ones a copy of the program needs beside it).
std::vector<std::string> SetupLibrariesBesideProgram(const std::string& programFile);
// Puts the configuration program (and the libraries beside it) into a new install
// folder, so the install can be configured from there: each file that the folder does
// not have yet, written beside its target and renamed into place; a file the install
// already has (the package's own) stays. Nothing is done when program already lies in
// folder. False with why when a file could not be written.
bool CopySetupInto(const std::string& programFile, const std::vector<std::string>& libraries,
                   const std::string& folder, std::string& why);
