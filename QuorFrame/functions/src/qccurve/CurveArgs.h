#pragma once
// Argument readers and answer writers of the curve and alignment functions.
#include <string>
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"

class JCurve;
class JDatabase;
class JImage;

namespace qccurve {

// The output database of the run in progress; null outside a run.
JDatabase* OutDb();
// The entity of the run's output with that id; null when there is none.
JImage* Entity(int id);
// The entity when it is a line, arc, circle or polyline, else null.
JCurve* Curve(int id);

std::string P(int i);
int PInt(int i);
double PNum(int i);
JPoint3d PPoint(int i);
JPoint3dArray PPoints(int i);
// The ids of an id-list parameter (runs "a-b" expanded).
std::vector<int> PIds(int i);

std::string Num(double v);
// x,y,z of a point, each as a number text.
std::string PtText(const JPoint3d& p);
// x,y only.
std::string Pt2Text(const JPoint3d& p);
std::string PointsText(const JPoint3dArray& pts);
std::string IdsText(const CIntArray& ids);

void Set(const std::string& text);
void Add(const std::string& text);

}  // namespace qccurve
