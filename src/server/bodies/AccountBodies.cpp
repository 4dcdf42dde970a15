/*
 * Fills the two account requests that carry device details, and lists the fields through which the
 * account records are turned into JSON and back. A request starts from the device GUID and what
 * the player entered, and its constructor adds the device model and operating system. The field
 * lists then decide what travels. Responses list `param` on top of the fields of
 * CommonResponseBody.
 */
#include "server/bodies/AccountBodies.h"

#include "engine/json/JsonDefine.h"
#include "engine/platform/Application.h"

namespace TN::Network {

// Takes the name by value and moves it in, so a caller that passes a temporary avoids a copy. The
// model and system are read from the platform at construction, not at sending. The default
// constructor does none of this and leaves `uuid` and both device fields empty.
RegistRequestBody::RegistRequestBody(const engine::Guid& guid, std::string userName_, int cityId_, Birth birth_)
    : uuid(guid.ToStringN()),
      userName(std::move(userName_)),
      cityId(cityId_),
      birth(birth_),
      deviceModel(engine::Application::DeviceModel()),
      operatingSystem(engine::Application::OperatingSystem()),
      favoriteCatId(TN::Data::CatId::None)
{
}

// Repeats the device fields of RegistRequestBody but has no profile; the account is named by
// `loginId`, while `uuid` names the device asking for it.
LinkProcessingRequestBody::LinkProcessingRequestBody(const engine::Guid& guid, std::string loginId_,
                                                     std::string password_)
    : uuid(guid.ToStringN()),
      loginId(std::move(loginId_)),
      password(std::move(password_)),
      deviceModel(engine::Application::DeviceModel()),
      operatingSystem(engine::Application::OperatingSystem())
{
}

// A list names struct members, so a new field has to be added here as well as in the header.
// Bodies with no list, such as UserEditResponseBody::Body, carry no data beyond the base's result.
TN_JSON_DEFINE(VersionUrlResponseBody::Body, baseUrl)
TN_JSON_DEFINE_DERIVED(VersionUrlResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(RegistRequestBody, uuid, userName, cityId, birth, deviceModel, operatingSystem, favoriteCatId)
TN_JSON_DEFINE(RegistResponseBody::Body, loginId)
TN_JSON_DEFINE_DERIVED(RegistResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(LoginRequestBody, uuid)
TN_JSON_DEFINE(LoginResponseBody::Membership, name, cityId, birth, cardNo, favoriteCatId)
TN_JSON_DEFINE(LoginResponseBody::LoginBonus::Info, type, itemId, num)
TN_JSON_DEFINE(LoginResponseBody::LoginBonus::Bonus, cur, next, messageId)
TN_JSON_DEFINE(LoginResponseBody::LoginBonus, first, normal, event)
TN_JSON_DEFINE(LoginResponseBody::Banner, asset, type)
TN_JSON_DEFINE(LoginResponseBody::UnreadStory, type, storyId)
TN_JSON_DEFINE(LoginResponseBody::Body, accessToken, tutorialStep, weather, membership, loginBonus, noticeUrl,
               bannerList, unreadStoryList)
TN_JSON_DEFINE_DERIVED(LoginResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(UserEditRequestBody, userName, cityId, birth, favoriteCatId)
TN_JSON_DEFINE(UserEditResponseBody::Body)
TN_JSON_DEFINE_DERIVED(UserEditResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(MasterShareVersionResponseBody::Data, mstName, hash, size, url)
TN_JSON_DEFINE(MasterShareVersionResponseBody::Body, version, data, resourceUrl)
TN_JSON_DEFINE_DERIVED(MasterShareVersionResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(LinkSettingRequestBody, password)
TN_JSON_DEFINE(LinkSettingResponseBody::Body)
TN_JSON_DEFINE_DERIVED(LinkSettingResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(LinkProcessingRequestBody, uuid, loginId, password, deviceModel, operatingSystem)
TN_JSON_DEFINE(LinkProcessingResponseBody::Body)
TN_JSON_DEFINE_DERIVED(LinkProcessingResponseBody, CommonResponseBody, param)
TN_JSON_DEFINE(TutorialUpdateRequestBody, step)
TN_JSON_DEFINE(TutorialUpdateResponseBody::Body)
TN_JSON_DEFINE_DERIVED(TutorialUpdateResponseBody, CommonResponseBody, param)

}  // namespace TN::Network
