#pragma once
// The field lists of the stored forms of text styles and layers, shared by the single
// records and their lists.
#include <string>
#include <vector>

#include "QuorStd/JFont.h"
#include "QuorStd/JLayer.h"
#include "StyleStore.h"

namespace quorstd::styles {

// The "|" line; false when a field cannot be stored in it.
bool FontLine(const JFont& font, std::string& line);
void ApplyFontLine(JFont& font, const std::string& line);
bool LayerLine(const JLayer& layer, std::string& line);
void ApplyLayerLine(JLayer& layer, const std::string& line);

// One key per field, named after the field; the names in the order they are written.
const std::vector<std::string>& FontKeyNames();
const std::vector<std::string>& LayerKeyNames();
bool SaveFontKeys(const JFont& font, KeySink& sink);
void LoadFontKeys(JFont& font, const KeySource& src);
bool SaveLayerKeys(const JLayer& layer, KeySink& sink);
void LoadLayerKeys(JLayer& layer, const KeySource& src);

}  // namespace quorstd::styles
