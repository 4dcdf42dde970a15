/*
 * Simulates a live audience from the follower count: SetFollowers draws a target and a lower
 * start, Update adds timed random drift, and OnPageChanged climbs one page's share while taking
 * back the drift recorded since the last page. Both kinds of change restart the drift timer and
 * refresh the texts.
 */
#include "story/ViewersCountController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "frame/Common.h"

void ViewersCountController::Initialize(int pageNum, int followersCount)
{
    maxPage = pageNum;
    SetFollowers(followersCount);
}

void ViewersCountController::SetFollowers(int followersCount)
{
    followers = followersCount;
    // With 1000 followers the target lies between 500 and 1500. A target of 1000 starts at 100 to
    // 300, and a start of 200 gives drift limits of 140 and 1200.
    targetViewers = static_cast<float>(followers) * RandomRange(0.5f, 1.5f);
    initViewers = currentViewers = targetViewers * RandomRange(0.1f, 0.3f);
    minViewers = initViewers * 0.7f;
    maxViewers = targetViewers * 1.2f;
    updateTimer = updateSyncTime;
    UpdateViewers();
}

void ViewersCountController::Update()
{
    // The timer is 0 until SetFollowers starts it, so nothing drifts before then.
    if (updateTimer <= 0) return;
    auto* e = engine::Engine::Current();
    updateTimer -= e ? static_cast<float>(e->GetTime().DeltaTime()) : 0.0f;
    if (updateTimer <= 0) FluctViewers(0.01f, 0.05f, true);
}

void ViewersCountController::FluctViewers(float randMin, float randMax, bool record)
{
    updateTimer = updateSyncTime;
    float direction;
    // The limits only choose the direction; the value is not clamped, so one step may pass a limit
    // and the next one turns back.
    if (currentViewers <= minViewers) {
        direction = 1;
    } else if (currentViewers >= maxViewers) {
        direction = -1;
    } else {
        direction = RandomChoice() ? 1.0f : -1.0f;
    }
    float delta = direction * RandomRange(randMin, randMax) * static_cast<float>(followers);
    currentViewers += delta;
    ShowFluctValue(delta);
    if (record) timerFluctViewers += delta;
    UpdateViewers();
}

void ViewersCountController::OnPageChanged(const engine::vn::AdvPage&)
{
    if (maxPage == 0) return;
    // From 200 to 1000 over 10 pages the share is 80. If drift has added 30, the step is 50, and
    // the page still gains 80 in total.
    float step = (targetViewers - initViewers) / static_cast<float>(maxPage) - timerFluctViewers;
    currentViewers += step;
    ShowFluctValue(step);
    timerFluctViewers = 0;
    updateTimer = updateSyncTime;
    UpdateViewers();
}

void ViewersCountController::ShowFluctValue(float value)
{
    // Changes smaller than one viewer still count in currentViewers but are not shown.
    auto n = static_cast<long long>(std::trunc(value));
    if (n == 0) return;
    if (auto* t = fluctValueText.Get()) t->SetText(std::to_string(n));
    if (auto* a = fluctValueAnimation.Get()) a->SetTrigger(n > 0 ? "Increase" : "Decrease");
}

void ViewersCountController::UpdateViewers()
{
    float shown = std::max(1.0f, currentViewers);
    // INT_MAX rounds up to 2^31 as a float, so values from there on must be caught before the
    // cast, which would be undefined.
    int count = shown >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                            : static_cast<int>(shown);
    if (auto* t = countText.Get()) t->SetText(Common::FollowersToString(count));
}

float ViewersCountController::RandomRange(float a, float b)
{
    if (randomRange) return randomRange(a, b);
    // The distribution excludes its upper end; moving that end to the next float makes b itself
    // possible.
    std::uniform_real_distribution<float> d(a, std::nextafter(b, std::numeric_limits<float>::max()));
    return d(rng_);
}

bool ViewersCountController::RandomChoice()
{
    if (randomChoice) return randomChoice();
    return std::bernoulli_distribution(0.5)(rng_);
}
