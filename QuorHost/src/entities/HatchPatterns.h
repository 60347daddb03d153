#pragma once
// Hatch pattern definitions: the lines of a pattern as a pattern file gives them, read
// from the file the host ships or from a pattern file on the support paths.
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace cadhatch {

// One line family at pattern scale 1 and angle 0: its angle (radians), a point it
// passes through, the step from one line to the next (along the line, then across it)
// and its dashes (positive dash, negative gap, 0 a dot; none: a solid line).
struct PatternLine {
  double angle = 0, baseX = 0, baseY = 0, shift = 0, spacing = 0;
  std::vector<double> dashes;
};
using PatternSet = std::map<std::string, std::vector<PatternLine>>;

// Reads every pattern of a pattern file, keyed by its upper-case name. Lines that do not
// read are skipped; so is a pattern without a usable line.
PatternSet ParsePatterns(std::istream& in);

// The file of predefined patterns the host ships (beside its install tree's support data).
std::string ShippedPatternFile();

// The predefined pattern of that name (case ignored); false when it is not known.
bool FindPredefined(const std::string& name, std::vector<PatternLine>& lines);

// A custom pattern: the file "<name>.pat" found on the host's support paths, holding a
// pattern of that name.
bool FindCustom(const std::string& name, std::vector<PatternLine>& lines);

}  // namespace cadhatch
