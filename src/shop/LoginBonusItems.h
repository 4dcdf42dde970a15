#pragma once
// LoginBonusItems: the art of the login bonus screen, a data asset that names
// its pictures by catalogue key and is loaded with them.
//
//   {"characters":     ["LoginBonus/Character/Tove", …],   one per cat idol, by cat id
//    "characterHands": ["LoginBonus/Hand/Tove", …],
//    "coin":     {"name": "コイン", "rewardImage": "LoginBonus/Reward/Coin", "nextRewardImage": "…"},
//    "item": …, "interior": …, "stamp": …, "frame": …, "nTicket": …}
//
//   std::string error;
//   auto art = co_await LoginBonusItems::Load("LoginBonusItems", &error);
//   if (art) image->SetSprite(art->Character(catId));
//   …
//   art->Release();   // when the screen goes
//
// Pictures go through the asset store by key, never by a file path.

#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Graphic.h"
#include "training/TrainingAssets.h"

// The asset's JSON: catalogue keys of the pictures.
struct LoginBonusItemsData {
    struct Items {
        std::string name;             // the reward kind's display name
        std::string rewardImage;      // sprite key
        std::string nextRewardImage;  // sprite key
    };
    std::vector<std::string> characters;
    std::vector<std::string> characterHands;
    Items coin, item, interior, stamp, frame, nTicket;
};
TN_JSON_DECLARE(LoginBonusItemsData::Items);
TN_JSON_DECLARE(LoginBonusItemsData);

class LoginBonusItems {
public:
    using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;

    struct Items {
        std::string name;
        SpritePtr rewardImage;
        SpritePtr nextRewardImage;
    };

    std::vector<SpritePtr> characters;      // by cat id
    std::vector<SpritePtr> characterHands;  // by cat id
    Items coin, item, interior, stamp, frame, nTicket;

    // The record of a reward type (TN::Data::PresentItemType 0..5); nullptr
    // for any other value.
    const Items* ForType(int type) const;
    static bool IsRewardType(int type) { return type >= 0 && type <= 5; }
    // The pictures of a cat id; nullptr outside the lists.
    SpritePtr Character(int catId) const;
    SpritePtr CharacterHand(int catId) const;

    // Loads the asset and its pictures. nullptr (with the reason) when the
    // asset itself cannot be had; a picture that cannot be had is left out
    // (its reason in `error`) and the rest is given.
    static engine::Task<std::shared_ptr<LoginBonusItems>> Load(std::string address, std::string* error);
    // Hands the pictures back to the store.
    void Release();

private:
    TrainingAssets::AssetSet assets_;
};
