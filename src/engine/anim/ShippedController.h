#pragma once
// ShippedController: an animator controller that the game ships, made once
// by its builder on first use and listed with every other one, so that a
// check of the content can walk all of them (each state shows something).
//
// Declare one at namespace scope where the objects that use it are built,
// and hand its controller to their animators:
//
//   const engine::ShippedController kBanner{"Training/Banner", [] {
//       auto c = std::make_shared<engine::AnimatorController>();
//       ...
//       return c;
//   }};
//   animator->SetController(kBanner.Get());
//
// The list holds the declared controllers in the order their files were
// initialised; an object is listed for as long as it exists (declared at
// namespace scope: the whole run). Not copyable: the list keeps its address.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"

namespace engine {

class ShippedController {
public:
    using Builder = std::function<std::shared_ptr<const AnimatorController>()>;

    ShippedController(std::string name, Builder build);
    ~ShippedController();
    ShippedController(const ShippedController&) = delete;
    ShippedController& operator=(const ShippedController&) = delete;

    // The controller, built on the first call and the same one afterwards.
    std::shared_ptr<const AnimatorController> Get() const;
    const std::string& Name() const { return name_; }

    // Every shipped controller declared in the program.
    static const std::vector<const ShippedController*>& All();
    // The shipped controller whose Get() gave `controller` (nullptr for one
    // made some other way, or not built yet).
    static const ShippedController* Of(const AnimatorController* controller);

private:
    std::string name_;
    Builder build_;
    mutable std::shared_ptr<const AnimatorController> built_;
};

}  // namespace engine
