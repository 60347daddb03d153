#pragma once
// What a script window's preview pane shows and how style items address it, without
// any window: the view descriptions (kind, tab text and flags) built from the pane's
// variable text or the script's actions, the look-up of a description by kind and
// position, the address and key of a style item, and the texts its arguments carry.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"

class JScript;

class QUORFRAME_EXPORT CScPreviewDesc {
 public:
  static constexpr const char* kSchematic = "示意图";
  static constexpr const char* kDefaultOption = "cols=1|colw=auto";

  enum ViewKind : int {
    kNoView = -1,
    kView2D = 0,
    kView3D,
    kViewWord,
    kViewTable,
    kViewWeb,
    kViewPicture,
  };
  // The kind a description's name asks for, letter case ignored.
  static int ViewKindOf(const std::string& name);

  // ---- descriptions: name = kind, value = tab text and "|" flags, info = a spare text ----
  // Replaces out by the descriptions of the variable text (";" entries of
  // "kind,caption,info"), or of the script's preview item and actions when the text is
  // empty; script may be null then.
  static void BuildDescriptions(const std::string& variable, const JScript* script,
                                BillRecord& out);
  // An empty value takes the name, then an empty information the value.
  static void CompleteDescription(BillItem& d);
  static bool HasFlag(const BillItem& d, const char* flag);
  static bool EditFlag(const BillItem& d) { return HasFlag(d, "edit"); }
  static bool PickFlag(const BillItem& d) { return HasFlag(d, "pick") || HasFlag(d, "edit"); }
  // The view starts from the script's preview item.
  static bool SchematicFlag(const BillItem& d);

  // 1 when the description is of the kind: "img"/"image" are the 2-D and 3-D views,
  // "pic"/"picture" the picture view; any other kind its own name.
  static int IsType(const BillItem& d, const std::string& kind);
  // pos when it is valid and of the kind, else the first description of the kind, -1
  // for none.
  static int FindView(const BillRecord& rec, int pos, const std::string& kind);

  // ---- style items: name "pane[:position][,row,col]", value the key, info the argument ----
  struct Address {
    int position = -1;
    int row = 0;
    int col = 0;
  };
  static Address ParseAddress(const std::string& name);

  enum Key : int {
    kKeyNone = 0,  // not a key of the preview pane: the pane base's
    kPicture,
    kJif,
    kImg,
    kZoom,
    kViewColor,
    kEnableRotate,
    kEnablePan,
    kEnableZoom,
    kVisibleButton,
    kVisibleBall,
    kVisibleTools,
    kRtf,
    kTxt,
    kBold,
    kItalic,
    kUnderline,
    kStrikeout,
    kFont,
    kFontSize,
    kColor,
    kTxtAlign,
    kQsf,
    kRow,
    kCol,
    kSel,
    kMerge,
    kUnmerge,
    kAutoSize,
    kFixExcel,
    kFix,
    kSelCell,
    kCell,
    kCellAlign,
    kCellTxtH,
    kCellImg,
    kCellJif,
    kCellPic,
    kLink,
    kTab,
  };
  // The key of a setting, with its aliases, letter case ignored.
  static Key SetKey(const std::string& key);
  // The key of a query ("excel" asks for the header flag that "fixexcel" sets).
  static Key QueryKey(const std::string& key);
  // The view kind a key addresses ("img", "pic", "word", "table", "web"); empty for the
  // tab keys.
  static const char* KeyViewKind(Key key);
  static bool IsCellKey(Key key);
  // "Fix" serves two masters that differ only in letter case: a table view's fixed
  // rows and columns, and the picture and background painting that reads it from the
  // style bill. True when the item is the table's: it addresses a table view by
  // position, or names none and the pane has a table view but no picture view.
  static bool FixAddressesTable(const BillRecord& rec, const Address& a);

  // ---- arguments ----
  enum ImgOp : int { kImgIds = 0, kImgReset, kImgFitAll };
  static ImgOp ImgOperation(const std::string& arg);
  // "minRow,minCol,maxRow,maxCol"; missing fields are -1.
  static void ParseCellRange(const std::string& text, int& r1, int& c1, int& r2, int& c2);
  // "h,v"; a missing v leaves it.
  static void ParseCellAlign(const std::string& text, int& h, int& v);
  // A leading decimal integer; text that does not start with one is 0 (the platform's
  // one reader, held at int's limits).
  static int LeadingInt(const std::string& text);
  static double LeadingDouble(const std::string& text);
  // Integers as answers give them.
  static std::string IntText(int value);
};
