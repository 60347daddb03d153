#pragma once
// The entity command texts of a run: a script prints the text form of an entity, or a
// command word with "=|="-separated fields acting on listed entity ids, and the output
// database follows (CRunJImage::OutPutToImage and OutPutFromImage describe the forms).
#include <string>

class JDatabase;

namespace quorframe {

// 1 when the text was executed on the database, 0 when refused.
int EntityCommandToImage(JDatabase& db, const std::string& text);
// The answer of a "GETENT=|=ids=|=key" text; empty for any other text.
std::string EntityCommandFromImage(const std::string& text, JDatabase& db);

}  // namespace quorframe
