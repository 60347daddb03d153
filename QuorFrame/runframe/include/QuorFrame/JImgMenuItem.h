#pragma once
// One group of an image menu: a tab page of picture buttons, each a script (or any
// file) to run or open, with the page's grid and picture settings.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/JButtonArray.h"
#include "QuorView/ImageSetupArray.h"

class QUORFRAME_EXPORT JImgMenuItem {
 public:
  JImgMenuItem() = default;
  virtual ~JImgMenuItem();
  JImgMenuItem(const JImgMenuItem&) = default;
  JImgMenuItem& operator=(const JImgMenuItem&) = default;
  JImgMenuItem(JImgMenuItem&&) noexcept = default;
  JImgMenuItem& operator=(JImgMenuItem&&) noexcept = default;

  // Groups are equal when their buttons are; names, geometry and pictures do not count.
  bool operator==(const JImgMenuItem& other) const;
  bool operator!=(const JImgMenuItem& other) const { return !(*this == other); }

  void Reset();
  // The group line's text: ten "|" fields (name, tip, rows, columns, cell width and
  // height, current button, background, colour, tips).
  std::string GetString() const;
  // Applies the fields the text has; missing fields keep their values.
  void SetString(const std::string& text);
  // A button's line: path ("?" and the parameters with ";" as "&" when there are any),
  // tip, action, run-directly flag, close-menu flag.
  static std::string ButtonLine(const CJButtonParam& button);

  // Rows and columns into 1..100, cells into 3..the screen's size (the primary screen
  // when there is one).
  void MoidfyNoValidDate();
  void MoidfyNoValidDate(int screenWidth, int screenHeight);

  // Index of the first button whose file name without folder and extension is name
  // (case matters); path receives its path. -1 (path untouched) when none.
  int FindImgMenuByName(std::string& path, const std::string& name) const;
  int FindImgMenuByIndex(std::string& path, int index) const;

  // Rebuilds the picture of every button at the group's cell size. Pictures come from
  // the user's cache folder (made there from the script when it changed: a drawing
  // through the 3-D preview's off-screen renderer in a window session, in plan without
  // one); no file a button names is ever written. Only ".qcf" files are read; a button
  // of any other file, or of a script that cannot be read, gets a card with its tip
  // (none without a Gui application). reread 0 keeps the list and only remakes pictures
  // (after a size change).
  void GetAllPreview(int reread);
  // The pictures of buttons first .. first + count - 1 only, each made once (the page a
  // window shows); the other buttons keep a place with their name and no picture until
  // they are asked for.
  void GetPreviews(int first, int count);
  // Draws the name card of a file without a drawing into an empty preview item: its
  // m_sDwgName as text over a thick and a thin underline, all in colour 5.
  static void DrawNullName(ImageSetup& item);

  std::string m_sGroupName;
  std::string m_sGroupTip;
  int m_nRowCount = 3;
  int m_nColCount = 3;
  double m_dCellWidth = 25.0;
  double m_dCellHeight = 25.0;
  int m_nBlackBack = 1;
  int m_nColorful = 1;
  int m_nShowTip = 1;
  JButtonArray m_aButtons;
  ImageSetupArray m_aPreviews;
  int m_nCurSel = 0;

 private:
  void MakePicture(ImageSetup& item, const CJButtonParam& button) const;
  // Which places of m_aPreviews hold a made picture (GetPreviews).
  std::vector<bool> m_aMade;
};
