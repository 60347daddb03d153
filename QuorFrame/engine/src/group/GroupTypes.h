#pragma once
// The frame library's entity types: groups, script groups and levels of detail. The
// settings object registers them at start-up and forgets them at shut-down through the
// hooks the start-up hands it.

namespace quorframe {

void RegisterGroupTypes();
void ForgetGroupTypes();

}  // namespace quorframe
