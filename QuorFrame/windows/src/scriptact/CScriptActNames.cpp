#include "QuorFrame/CScriptActNames.h"

std::string CScriptActNames::DefaultName(int kind) {
  static const char* const names[] = {"绘制",     "出计算书", "输出表格", "运算",
                                      "公共函数", "对话框",   "确定"};
  return kind >= 0 && kind < 7 ? names[kind] : "";
}

std::vector<std::string> CScriptActNames::Suggestions(int kind) {
  switch (kind) {
    case 0:
      return {"平面图", "立面图", "断面图", "剖面图", "创建实例", "引用", "坐标绘制", "拖动绘制"};
    case 3:
      return {"清零", "下一个", "上一个", "定位"};
    case 6:
      return {"OK"};
    default:
      return {};
  }
}

bool CScriptActNames::IsOfferedName(const std::string& name) {
  if (name.empty()) return true;
  for (int kind = 0; kind < 7; ++kind) {
    if (name == DefaultName(kind)) return true;
    for (const std::string& s : Suggestions(kind))
      if (name == s) return true;
  }
  return false;
}
