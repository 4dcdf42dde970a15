#pragma once
// The value records that carry data from one screen to the next through
// Common::SceneArgument. Each screen that takes input defines its own record.

#include <memory>

class ISceneArgument {
public:
    virtual ~ISceneArgument() = default;
    // A copy of the record, for the hub to own.
    virtual std::unique_ptr<ISceneArgument> Clone() const = 0;
};

// Base of a record type T: gives it Clone.
template <typename T>
class SceneArgumentRecord : public ISceneArgument {
public:
    std::unique_ptr<ISceneArgument> Clone() const override
    {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};
