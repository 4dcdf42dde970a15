#pragma once
// BusyScope: one run at a time of a component's flow. The first thing a flow
// does (before it first waits) is take its owner's flag; a flow that finds it
// taken does nothing. The flag is given back when the flow ends, if its owner
// still lives.
//
//   engine::Task<void> PlayerIdCopy::OnClickPlayerIdCopy()
//   {
//       BusyScope busy(*this, &PlayerIdCopy::running_);
//       if (!busy.Taken()) co_return;
//       ...

#include "engine/core/Object.h"

template <typename Owner>
class BusyScope {
public:
    BusyScope(Owner& owner, bool Owner::*flag) : owner_(&owner), flag_(flag)
    {
        taken_ = !(owner.*flag);
        owner.*flag = true;
    }
    ~BusyScope()
    {
        if (auto* o = owner_.Get(); o && taken_) o->*flag_ = false;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // False when another run holds the flag.
    bool Taken() const { return taken_; }

private:
    engine::Ref<Owner> owner_;
    bool Owner::*flag_;
    bool taken_ = false;
};
