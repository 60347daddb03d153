#include "QuorFrame/CQcStorePage.h"

#include "QuorFrame/CQcStoreSite.h"
#include "QuorFrame/QcsArray.h"
#include "QuorStd/BillRecord.h"

namespace {

std::string ParamOf(const std::string& url, const char* name) {
  BillRecord r;
  QcsArray::GetUrlParam(url, r);
  std::string value;
  r.GetValueByName(name, value, 1);
  return value;
}

// True when the "_"-joined list names id (which may contain "_" itself).
bool Names(const std::string& list, const std::string& id) {
  if (id.empty()) return false;
  std::size_t at = 0;
  while ((at = list.find(id, at)) != std::string::npos) {
    const bool startOk = at == 0 || list[at - 1] == '_';
    const bool endOk = at + id.size() == list.size() || list[at + id.size()] == '_';
    if (startOk && endOk) return true;
    ++at;
  }
  return false;
}

}  // namespace

std::string CQcStorePage::Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        // Control characters have no place in a page.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

std::string CQcStorePage::MyQcUrl(const std::string& url, const QcsArray& web,
                                  const QcsArray& local) {
  std::string current, update;
  for (int i = local.GetSize() - 1; i >= 0; --i) {
    const QcsItem& it = local[i];
    if (web.Find(it.m_sID) < 0) continue;
    std::string& list = web.NeedUpdateByID(it.m_sID, it.m_sVer) >= 0 ? update : current;
    list += it.m_sID + "_";
  }
  if (!current.empty()) current.pop_back();
  if (!update.empty()) update.pop_back();
  std::string base = url;
  const std::size_t anchor = base.rfind("#myqc");
  if (anchor != std::string::npos) base.resize(anchor);
  return base + "?viewmode=1&myqcs=" + current + "&needupdate=" + update;
}

std::string CQcStorePage::ZipNameOf(const QcsItem& item) {
  const std::string byName = item.m_sName + ".zip";
  return CQcStoreSite::IsValidZipName(byName) ? byName : item.m_sID + ".zip";
}

std::string CQcStorePage::ActionUrl(const QcsItem& item, const std::string& mode) {
  return CQcStoreSite::Server() + "/qcstore/qcdown.php?key=" + CQcStoreSite::UrlEncode(item.m_sID) +
         "&file=" + CQcStoreSite::UrlEncode(ZipNameOf(item)) + "&mode=" + mode;
}

std::string CQcStorePage::Html(const std::string& url, const QcsArray& web, const QcsArray& local,
                               const std::string& packageFolder) {
  const bool mine = ParamOf(url, "viewmode") == "1";
  const std::string myqcs = ParamOf(url, "myqcs"), needupdate = ParamOf(url, "needupdate");
  const std::string index = CQcStoreSite::Server() + "/qcstore/index.php";
  auto link = [](const std::string& href, const std::string& text) {
    return "<a href=\"" + Escape(href) + "\">" + Escape(text) + "</a>";
  };
  std::string h = "<html><body>";
  h += "<h2>QuorvidQuorcode商店 QCSTORE</h2><p>";
  h += mine ? std::string("<b>我的包</b>") : link(index + "#myqc", "我的包");
  h += " &nbsp;|&nbsp; ";
  h += mine ? link(index, "全部包") : std::string("<b>全部包</b>");
  h += " &nbsp;|&nbsp; 下载目录：" + Escape(packageFolder) + " " + link(index + "#mycfg", "更改") +
       "</p>";
  h += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">";
  h += "<tr><th>名称</th><th>版本</th><th>已安装</th><th>操作</th></tr>";
  int rows = 0;
  for (const QcsItem& it : web) {
    const bool isUpdate = Names(needupdate, it.m_sID);
    if (mine && !isUpdate && !Names(myqcs, it.m_sID)) continue;
    const int j = local.Find(it.m_sID);
    std::string actions;
    if (j >= 0) {
      actions += link(ActionUrl(it, "open"), "打开");
      if (web.NeedUpdateByID(it.m_sID, local[j].m_sVer) >= 0)
        actions += " " + link(ActionUrl(it, "update"), "更新");
      actions += " " + link(ActionUrl(it, "uninstall"), "卸载");
    } else {
      actions +=
          link(ActionUrl(it, "down"), "安装") + " " + link(ActionUrl(it, "open"), "安装并打开");
    }
    actions += " " + link(ActionUrl(it, "save"), "另存");
    h += "<tr><td>" + Escape(it.m_sName) + "</td><td>" + Escape(it.m_sVer) + "</td><td>" +
         (j >= 0 ? Escape(local[j].m_sVer) + (isUpdate ? " （有更新）" : "") : std::string("—")) +
         "</td><td>" + actions + "</td></tr>";
    ++rows;
  }
  h += "</table>";
  if (rows == 0) h += mine ? "<p>尚未安装商店中的包。</p>" : "<p>商店目录中没有包。</p>";
  h += "</body></html>";
  return h;
}
