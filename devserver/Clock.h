#pragma once
// The server's clock: Japan's wall time.

#include <string>

#include "engine/text/DateTime.h"

namespace DevServer {

inline engine::DateTime Now() { return engine::DateTime::UtcNow().AddHours(9); }
// "yyyy-MM-dd HH:mm:ss", as every date of the replies.
inline std::string NowText() { return Now().Format("yyyy-MM-dd HH:mm:ss"); }

}  // namespace DevServer
