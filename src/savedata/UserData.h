#pragma once
// The player data of the run.

namespace TN::Data {

class UserData {
public:
    UserData() = default;
};

}  // namespace TN::Data
