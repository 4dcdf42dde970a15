#pragma once
// The checks of addresses that come from outside the code (the server, the
// command line, a catalogue): the transport sends only to an http(s) address,
// the URL opener opens only those and mail links, the web view loads only
// http(s). One rule set for all of them:
//   - http(s): "http://" or "https://" (scheme in any case) followed by a host,
//     that is, not by "/", ":", "?", "#" or nothing;
//   - mailto: "mailto:" (in any case) followed by something;
//   - neither holds a control character, and an http(s) address no space.

#include <string_view>

namespace engine::net {

bool IsHttpUrl(std::string_view url);
bool IsMailtoUrl(std::string_view url);

}  // namespace engine::net
