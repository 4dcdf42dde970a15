/*
 * Keeps a process-wide list of living controllers, each of which builds its AnimatorController on
 * demand, and finds the owner of a built one by comparing pointers.
 */
#include "engine/anim/ShippedController.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<const ShippedController*>& List()
{
    // Local to the function, so it exists before the first constructor pushes into it, whatever
    // order the files are initialised in.
    static std::vector<const ShippedController*> list;
    return list;
}

}  // namespace

ShippedController::ShippedController(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build))
{
    List().push_back(this);
}

ShippedController::~ShippedController()
{
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::shared_ptr<const AnimatorController> ShippedController::Get() const
{
    if (!built_ && build_) built_ = build_();
    return built_;
}

const std::vector<const ShippedController*>& ShippedController::All() { return List(); }

const ShippedController* ShippedController::Of(const AnimatorController* controller)
{
    if (!controller) return nullptr;
    for (const auto* shipped : List())
        if (shipped->built_.get() == controller) return shipped;
    return nullptr;
}

}  // namespace engine
