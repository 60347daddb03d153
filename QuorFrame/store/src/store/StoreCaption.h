#pragma once
// The title of the store's message boxes and progress.

namespace qcstore {

constexpr const char* kCaption = "QuorvidQuorcode商店";

}  // namespace qcstore
