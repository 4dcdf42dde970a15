/*
 * Turns the manifest of the login bonus art into live sprites. Load reads the picture keys, asks
 * the asset set of the new object for each picture along with the member it is to fill, and waits
 * once for the whole set. The lookups then hand out those members by cat id or reward type.
 * Release gives the set back, so it belongs after the last use of the art.
 */
#include "shop/LoginBonusItems.h"

#include "engine/json/JsonDefine.h"

TN_JSON_DEFINE(LoginBonusItemsData::Items, name, rewardImage, nextRewardImage)
TN_JSON_DEFINE(LoginBonusItemsData, characters, characterHands, coin, item, interior, stamp, frame, nTicket)

const LoginBonusItems::Items* LoginBonusItems::ForType(int type) const
{
    // A new type also needs the range in IsRewardType widened, which states 0 to 5 on its own.
    switch (type) {
    case 0: return &coin;
    case 1: return &item;
    case 2: return &interior;
    case 3: return &stamp;
    case 4: return &frame;
    case 5: return &nTicket;
    default: return nullptr;
    }
}

namespace {

LoginBonusItems::SpritePtr At(const std::vector<LoginBonusItems::SpritePtr>& list, int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

LoginBonusItems::SpritePtr LoginBonusItems::Character(int catId) const { return At(characters, catId); }
LoginBonusItems::SpritePtr LoginBonusItems::CharacterHand(int catId) const { return At(characterHands, catId); }

engine::Task<std::shared_ptr<LoginBonusItems>> LoginBonusItems::Load(std::string address, std::string* error)
{
    LoginBonusItemsData data;
    if (!co_await TrainingAssets::LoadManifest(address, &data, error)) co_return nullptr;
    auto out = std::make_shared<LoginBonusItems>();
    auto sprites = [&](const std::vector<std::string>& keys, std::vector<SpritePtr>& into) {
        // The list gets its final size before addresses of its elements are handed out; growing it
        // later could move them while pictures are still loading.
        into.resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) out->assets_.Sprite(keys[i], &into[i]);
    };
    sprites(data.characters, out->characters);
    sprites(data.characterHands, out->characterHands);
    const std::pair<const LoginBonusItemsData::Items*, Items*> kinds[] = {
        {&data.coin, &out->coin},   {&data.item, &out->item},   {&data.interior, &out->interior},
        {&data.stamp, &out->stamp}, {&data.frame, &out->frame}, {&data.nTicket, &out->nTicket}};
    for (auto [from, to] : kinds) {
        to->name = from->name;
        out->assets_.Sprite(from->rewardImage, &to->rewardImage);
        out->assets_.Sprite(from->nextRewardImage, &to->nextRewardImage);
    }
    co_await out->assets_.Wait(error);  // what loaded is kept either way
    co_return out;
}

void LoginBonusItems::Release() { assets_.Release(); }
