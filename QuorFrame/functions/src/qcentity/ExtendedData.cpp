// Extended data and named records of the run's output entities.
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/EntityGroupMembers.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "qcentity/EntityUtil.h"
#include "qcfunc/QcFuncUtil.h"

namespace {

// Record names are matched the same way when reading and writing (without regard to
// case), so a record a script wrote is always the one it reads back.
constexpr int kNameExact = 0;

JImage* OneEntity(const std::string& idText) {
  JDatabase* db = qcentity::OutputDb();
  return db ? db->OpenId(qcfunc::ReadInt(idText)) : nullptr;
}

void SetRecord(JImage* e, int index, const BillItem& item) {
  BillRecord& bill = e->m_Bill;
  if (index == -1) {
    const int at = bill.FindByName(item.m_sName, kNameExact);
    if (at < 0) {
      bill.Add(item);
    } else {
      bill[static_cast<std::size_t>(at)].m_sValue = item.m_sValue;
      bill[static_cast<std::size_t>(at)].m_sInfo = item.m_sInfo;
    }
  } else if (index >= 0 && index < bill.GetSize()) {
    bill[static_cast<std::size_t>(index)] = item;
  }
}

}  // namespace

void CRunJImage::EntityGetXData() {
  JImage* e = OneEntity(qcfunc::Param(0));
  qcfunc::Answer(e ? e->m_sXData : std::string());
}

void CRunJImage::EntitySetXData() {
  const std::string text = qcfunc::Param(1);
  for (JImage* e : qcentity::ListedEntities(qcfunc::Param(0))) e->m_sXData = text;
}

void CRunJImage::EntityGetXRecord() {
  JImage* e = OneEntity(qcfunc::Param(0));
  if (!e) return;
  CSTDGlobeInfo* globe = STDGlobeInfo();
  globe->SetResult(std::string());
  const int index = qcfunc::ReadInt(qcfunc::Param(1));
  const BillRecord& bill = e->m_Bill;
  if (index == -1) {
    globe->SetResult(bill.GetValueByName(qcfunc::Param(2), kNameExact, std::string()));
  } else if (index >= 0 && index < bill.GetSize()) {
    const BillItem& item = bill[static_cast<std::size_t>(index)];
    globe->SetResult(item.m_sValue);
    globe->AddResult(item.m_sName);
    globe->AddResult(item.m_sInfo);
  }
}

void CRunJImage::EntitySetXRecord() {
  const int index = qcfunc::ReadInt(qcfunc::Param(1));
  BillItem item;
  item.m_sName = qcfunc::Param(2);
  item.m_sValue = qcfunc::Param(3);
  item.m_sInfo = qcfunc::Param(4);
  for (JImage* e : qcentity::ListedEntities(qcfunc::Param(0))) {
    SetRecord(e, index, item);
    if (e->IsB() != "GROUP") continue;
    // One level: members that are groups themselves get the record, not their members.
    if (auto* group = dynamic_cast<EntityGroupMembers*>(e))
      for (JImage* member : group->GroupMembers())
        if (member) SetRecord(member, index, item);
  }
}
