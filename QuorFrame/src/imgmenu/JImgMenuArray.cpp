#include "QuorFrame/JImgMenuArray.h"

#include "platform/Encoding.h"
#include "platform/Folders.h"

std::string JImgMenuArray::ToText() const {
  std::string t = m_sMenuName + "," + std::to_string(m_nCurGroup) + "\r\n";
  t += "\r\n";
  t += "//说明\r\n";
  t += "//文件第一行表示菜单窗口名称，上次选择的分组\r\n";
  t += "//***分组名称|分组提示文字|行数|列数|行宽|列高|当前选择项|白底0\\黑底1|黑白0\\彩色1|显示提示\r\n";
  t += "//文件路径（可为菜单文件的相对路径，如：..\\例子\\x.qcf）|文件提示文字|运行第几个动作[默认1]|是否直接运行|是否关闭菜单\r\n";
  t += "\r\n";
  for (const JImgMenuItem& g : *this) {
    t += "***" + g.GetString() + "\r\n";
    for (const CJButtonParam& b : g.m_aButtons) t += JImgMenuItem::ButtonLine(b) + "\r\n";
    t += "\r\n";
  }
  return t;
}

int JImgMenuArray::SaveToolbarFile(const std::string& path) const {
  const std::string text = ToText();
  bool ok = false;
  const std::string gbk = plat::Utf8ToGbk(text, &ok);
  return plat::WriteFileAtomic(path, ok ? gbk : text) ? 1 : 0;
}
