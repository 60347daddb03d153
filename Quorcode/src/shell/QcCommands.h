#pragma once
// The plug-in's commands and the registry functions that are no input functions.
#include <string>

namespace qccmd {

void RegisterCommands();
void RemoveCommands();
void MakeGlobeInfo();
void DropGlobeInfo();
// Prints on the command line.
void Print(const std::string& text);
// The suite's current run folder, with a trailing "/".
std::string RunFolder();
// A string input with the remembered value: a cancel empties it, Enter keeps it.
// False only when the prompt itself could not be asked.
std::string AskRemembered(const std::string& prompt, const std::string& remembered);

void DrawDraw();
void ScriptDraw();
void MenuDraw();
void Run();
void RunLast();
void Draw();
void Edit();
void Script();
void ScriptEdit();
void Open();
void Modify();
void Code();
void Menu();
void Index();
void Store();
void StoreSearch();
void OpenFile();

void OpenRunScriptFunction();
void OpenFrameParamFunction();
void OpenFrameScriptFunction();
void OpenMniMenuFunction();

}  // namespace qccmd
