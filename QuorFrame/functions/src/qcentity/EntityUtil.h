#pragma once
// Shared by the entity functions: the current run's output drawing and id lists on it.
#include <string>
#include <vector>

class JDatabase;
class JImage;

namespace qcentity {

// The output drawing of the current run; null outside a run.
JDatabase* OutputDb();
// The entities the id list names in the current run's output, in list order, skipping
// ids that name none.
std::vector<JImage*> ListedEntities(const std::string& idList);
// ASCII letters compared without regard to case.
bool SameNoCase(const std::string& a, const std::string& b);

}  // namespace qcentity
