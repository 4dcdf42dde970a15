#pragma once
// Messages of the account and start-up endpoints: "version/url", "regist",
// "login", "user/edit", "master/share/version", "link/setting",
// "link/processing" and "tutorial/update".
//
// The device GUID travels in a body field `uuid` in its 32-digit form
// (lower-case hexadecimal, no hyphens); it is never a header.

#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/text/Guid.h"
#include "savedata/Enums.h"
#include "server/bodies/CommonResponseBody.h"
#include "server/bodies/SharedRecords.h"

namespace TN::Network {

/* version/url */

struct VersionUrlResponseBody : CommonResponseBody {
    struct Body {
        std::string baseUrl;  // the server's own base address for every later request
    };
    Body param;
    VersionUrlResponseBody() = default;
};

/* regist */

struct RegistRequestBody {
    std::string uuid;
    std::string userName;  // nickname
    int cityId = 0;        // prefecture
    Birth birth;
    std::string deviceModel;
    std::string operatingSystem;
    TN::Data::CatId favoriteCatId = TN::Data::CatId::None;

    RegistRequestBody() = default;
    // uuid in the 32-digit form; the device model and system as the platform
    // reports them; no favourite cat.
    RegistRequestBody(const engine::Guid& guid, std::string userName, int cityId, Birth birth);
};

struct RegistResponseBody : CommonResponseBody {
    struct Body {
        std::string loginId;  // the user ID of the new account
    };
    Body param;
    RegistResponseBody() = default;
};

/* login */

struct LoginRequestBody {
    std::string uuid;  // 32-digit form
};

struct LoginResponseBody : CommonResponseBody {
    // The player's profile as registered.
    struct Membership {
        std::string name;
        int cityId = 0;
        Birth birth;
        int cardNo = 0;
        TN::Data::CatId favoriteCatId = TN::Data::CatId::None;
    };

    // Today's login bonuses by kind; each may be absent.
    class LoginBonus {
    public:
        class Info {
        public:
            TN::Data::PresentItemType type = TN::Data::PresentItemType::Coin;
            int itemId = 0;
            int num = 0;
        };
        class Bonus {
        public:
            std::vector<Info> cur;   // today's rewards
            std::vector<Info> next;  // the next day's rewards
            int messageId = 0;
        };

        std::optional<Bonus> first;
        std::optional<Bonus> normal;
        std::optional<Bonus> event;

        // True when that bonus is present with at least one reward today.
        bool IsFirstExists() const { return Exists(first); }
        bool IsNormalExists() const { return Exists(normal); }
        bool IsEventExists() const { return Exists(event); }

    private:
        static bool Exists(const std::optional<Bonus>& bonus) { return bonus && !bonus->cur.empty(); }
    };

    // A home-screen banner.
    struct Banner {
        std::string asset;  // the addressable key of the banner picture
        int type = 0;
    };

    struct UnreadStory {
        int type = 0;  // a TN::Data::StoryType value
        int storyId = 0;
    };

    struct Body {
        std::string accessToken;
        TN::Data::TutorialStepType tutorialStep = TN::Data::TutorialStepType::None;  // steps done, as flags
        std::vector<int> weather;  // condition codes as the server sends them
        Membership membership;
        LoginBonus loginBonus;
        std::string noticeUrl;
        std::vector<Banner> bannerList;
        std::vector<UnreadStory> unreadStoryList;
    };
    Body param;
    LoginResponseBody() = default;
};

/* user/edit */

struct UserEditRequestBody {
    std::string userName;
    int cityId = 0;
    Birth birth;
    TN::Data::CatId favoriteCatId = TN::Data::CatId::None;  // the profile edit sends None
};

struct UserEditResponseBody : CommonResponseBody {
    struct Body {};
    Body param;
    UserEditResponseBody() = default;
};

/* master/share/version */

struct MasterShareVersionResponseBody : CommonResponseBody {
    // One master table file.
    struct Data {
        std::string mstName;
        std::string hash;
        int size = 0;
        std::string url;
    };
    struct Body {
        int version = 0;  // of the whole table list
        std::vector<Data> data;
        std::string resourceUrl;  // the base address of the downloadable resources
    };
    Body param;
    MasterShareVersionResponseBody() = default;
};

/* link/setting */

struct LinkSettingRequestBody {
    std::string password;  // the takeover password the player chose
};

struct LinkSettingResponseBody : CommonResponseBody {
    struct Body {};
    Body param;
    LinkSettingResponseBody() = default;
};

/* link/processing */

struct LinkProcessingRequestBody {
    std::string uuid;
    std::string loginId;   // the user ID the player entered
    std::string password;  // the takeover password entered
    std::string deviceModel;
    std::string operatingSystem;

    LinkProcessingRequestBody() = default;
    LinkProcessingRequestBody(const engine::Guid& guid, std::string loginId, std::string password);
};

struct LinkProcessingResponseBody : CommonResponseBody {
    struct Body {};
    Body param;
    LinkProcessingResponseBody() = default;
};

/* tutorial/update */

struct TutorialUpdateRequestBody {
    TN::Data::TutorialStepType step = TN::Data::TutorialStepType::None;  // the flags of all steps done
};

struct TutorialUpdateResponseBody : CommonResponseBody {
    struct Body {};
    Body param;
    TutorialUpdateResponseBody() = default;
};

TN_JSON_DECLARE(VersionUrlResponseBody::Body);
TN_JSON_DECLARE(VersionUrlResponseBody);
TN_JSON_DECLARE(RegistRequestBody);
TN_JSON_DECLARE(RegistResponseBody::Body);
TN_JSON_DECLARE(RegistResponseBody);
TN_JSON_DECLARE(LoginRequestBody);
TN_JSON_DECLARE(LoginResponseBody::Membership);
TN_JSON_DECLARE(LoginResponseBody::LoginBonus::Info);
TN_JSON_DECLARE(LoginResponseBody::LoginBonus::Bonus);
TN_JSON_DECLARE(LoginResponseBody::LoginBonus);
TN_JSON_DECLARE(LoginResponseBody::Banner);
TN_JSON_DECLARE(LoginResponseBody::UnreadStory);
TN_JSON_DECLARE(LoginResponseBody::Body);
TN_JSON_DECLARE(LoginResponseBody);
TN_JSON_DECLARE(UserEditRequestBody);
TN_JSON_DECLARE(UserEditResponseBody::Body);
TN_JSON_DECLARE(UserEditResponseBody);
TN_JSON_DECLARE(MasterShareVersionResponseBody::Data);
TN_JSON_DECLARE(MasterShareVersionResponseBody::Body);
TN_JSON_DECLARE(MasterShareVersionResponseBody);
TN_JSON_DECLARE(LinkSettingRequestBody);
TN_JSON_DECLARE(LinkSettingResponseBody::Body);
TN_JSON_DECLARE(LinkSettingResponseBody);
TN_JSON_DECLARE(LinkProcessingRequestBody);
TN_JSON_DECLARE(LinkProcessingResponseBody::Body);
TN_JSON_DECLARE(LinkProcessingResponseBody);
TN_JSON_DECLARE(TutorialUpdateRequestBody);
TN_JSON_DECLARE(TutorialUpdateResponseBody::Body);
TN_JSON_DECLARE(TutorialUpdateResponseBody);

}  // namespace TN::Network
