// The undo scopes record nothing until the undo code replaces these bodies.
#include "QuorGrid/grid/CGridModel.h"

void CGridModel::GridDoing(int, int, int, int) {}
void CGridModel::GridNoDoing() {}
