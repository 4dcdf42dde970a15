#pragma once
// Network: the client of the game-server API, one awaitable operation per
// endpoint. Every request of the game travels the same road:
//
//   one attempt   under a Common::ConnectingRegion and a Common::TouchBlockRegion
//                 (held for the exchange only), over TN::Network::Server;
//                 any failure of the exchange becomes a response with code 0
//   the mapping   of the server's code to a TN::Network::SceneResultCode
//   the window    "エラー" on the error stack with the endpoint's button set
//                 (reduced to "OK" unless the code is 0 or 501-504)
//   the loop      "リトライ" sends the identical request again, with no limit
//
//   auto response = co_await Common::Instance()->Network()->HomeRequestAsync();
//   if (!response || response->sceneCode != TN::Network::SceneResultCode::Success) { … }
//
// Failures are values: an operation never throws. It answers the response
// with its sceneCode set, or no response at all (std::nullopt) when the
// server's reply was empty; callers test for both. The error window has been
// shown and answered before the call returns.
//
// Four operations are static and send no identity and no token ("version/url",
// "regist", "master/share/version", "link/processing"); the others run on the
// hub's object and send its identity and access token. "regist", "login",
// "master/share/version" and "link/processing" first make sure the server's
// own base address is in use (one "version/url" per run).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "frame/SystemWindowDialogResult.h"
#include "savedata/LoginData.h"
#include "server/bodies/Bodies.h"

class Network {
public:
    // The button set of an error window.
    enum class WindowButtons {
        Ok = 0,           // "OK"
        Reboot = 1,       // "タイトルへ"
        CancelRetry = 2,  // "キャンセル", "リトライ"
        RebootRetry = 3,  // "タイトルへ", "リトライ"
    };
    using DialogResult = SystemWindowDialogResult;

    template <typename T>
    using Response = engine::Task<std::optional<T>>;

    // Texts other subsystems use for error windows of their own.
    static constexpr const char* ErrorTitle = "エラー";
    static constexpr const char* Error_0000 = "通信に失敗しました。";

    /* ENDPOINT PATHS */
    static constexpr const char* versionUrlApi = "version/url";
    static constexpr const char* registApi = "regist";
    static constexpr const char* loginApi = "login";
    static constexpr const char* userEditApi = "user/edit";
    static constexpr const char* masterShareVersionApi = "master/share/version";
    static constexpr const char* linkSettingApi = "link/setting";
    static constexpr const char* linkProcessingApi = "link/processing";
    static constexpr const char* homeApi = "home";
    static constexpr const char* tutorialUpdateApi = "tutorial/update";
    static constexpr const char* presentListApi = "present/list";
    static constexpr const char* presentReceiveApi = "present/receive";
    static constexpr const char* recommendedTrainingApi = "training/advice";
    static constexpr const char* trainingResultApi = "training/result";
    static constexpr const char* shopListApi = "shop/list";
    static constexpr const char* shopPackListApi = "shop/pack/list";
    static constexpr const char* shopBuyPackApi = "shop/buy/pack";
    static constexpr const char* shopBuyInteriorApi = "shop/buy/interior";
    static constexpr const char* itemListUsesApi = "item/uses/list";
    static constexpr const char* itemListInteriorsApi = "item/interiors/list";
    static constexpr const char* presentItemApi = "item/present";
    static constexpr const char* liveListApi = "live/list";
    static constexpr const char* liveResultApi = "live/result";
    static constexpr const char* missionListApi = "mission/list";
    static constexpr const char* missionRewardApi = "mission/reward";
    static constexpr const char* roomSettingApi = "room/setting";
    static constexpr const char* roomPlacementApi = "room/placement";
    static constexpr const char* storyEventDecisionApi = "story/event/decision";
    static constexpr const char* storyDoneApi = "story/done";

    /* CONSTRUCTION */
    explicit Network(TN::Network::LoginData loginData);
    // The same from the identity's two texts.
    Network(const std::string& uuid, const std::string& loginId);
    virtual ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // The device identity every instance endpoint sends; never changes.
    const TN::Network::LoginData loginData;

    /* ACCOUNT AND START-UP */
    static Response<TN::Network::VersionUrlResponseBody> VersionUrlRequestAsync();
    static Response<TN::Network::RegistResponseBody> RegistRequestAsync(TN::Network::RegistRequestBody body);
    // Sends the identity's GUID; on code 200 keeps the access token of the reply.
    Response<TN::Network::LoginResponseBody> LoginRequestAsync();
    Response<TN::Network::UserEditResponseBody> UserEditRequestAsync(TN::Network::UserEditRequestBody body);
    static Response<TN::Network::MasterShareVersionResponseBody> MasterShareVersionRequestAsync();
    Response<TN::Network::LinkSettingResponseBody> LinkSettingRequestAsync(TN::Network::LinkSettingRequestBody body);
    Response<TN::Network::LinkSettingResponseBody> LinkSettingRequestAsync(std::string password);
    static Response<TN::Network::LinkProcessingResponseBody> LinkProcessingRequestAsync(
        TN::Network::LinkProcessingRequestBody body);
    Response<TN::Network::TutorialUpdateResponseBody> TutorialUpdateRequestAsync(
        TN::Network::TutorialUpdateRequestBody body);

    /* HOME, PRESENTS, TRAINING */
    Response<TN::Network::HomeResponseBody> HomeRequestAsync();
    Response<TN::Network::PresentListResponseBody> PresentListRequestAsync();
    Response<TN::Network::PresentReceiveResponseBody> PresentReceiveRequestAsync(
        TN::Network::PresentReceiveRequestBody body);
    Response<TN::Network::RecommendedTrainingsResponseBody> RecommendedTrainingRequestAsync();
    Response<TN::Network::TrainingResultResponseBody> TrainingResultRequestAsync(
        TN::Network::TrainingResultRequestBody body);

    /* SHOP, ITEMS */
    Response<TN::Network::ShopListResponseBody> ShopListRequestAsync();
    Response<TN::Network::ShopPackListResponseBody> ShopPackListRequestAsync(TN::Network::ShopPackListRequestBody body);
    Response<TN::Network::ShopPackListResponseBody> ShopPackListRequestAsync(int packId);
    Response<TN::Network::ShopBuyPackResponseBody> ShopBuyPackRequestAsync(TN::Network::ShopBuyPackRequestBody body);
    Response<TN::Network::ShopBuyPackResponseBody> ShopBuyPackRequestAsync(int packId, int purchaseType, int price);
    Response<TN::Network::ShopBuyItemIteriorResponseBody> ShopBuyInteriorRequestAsync(
        TN::Network::ShopBuyItemIteriorRequestBody body);
    Response<TN::Network::ShopBuyItemIteriorResponseBody> ShopBuyInteriorRequestAsync(int itemId, int purchaseType,
                                                                                      int price);
    Response<TN::Network::ItemListUsesResponseBody> ItemListUsesRequestAsync();
    Response<TN::Network::ItemListInteriorsResponseBody> ItemListInteriorsRequestAsync();
    Response<TN::Network::PresentItemResponseBody> PresentItemRequestAsync(TN::Network::PresentItemRequestBody body);
    Response<TN::Network::PresentItemResponseBody> PresentItemRequestAsync(std::uint32_t itemId, int catId);

    /* LIVES, MISSIONS */
    Response<TN::Network::LiveListResponseBody> LiveListRequestAsync();
    Response<TN::Network::LiveResultResponseBody> LiveResultRequestAsync(TN::Network::LiveResultRequestBody body);
    Response<TN::Network::MissionListResponseBody> MissionListRequestAsync();
    Response<TN::Network::MissionRewardResponseBody> MissionRewardRequestAsync(
        TN::Network::MissionRewardRequestBody body);
    Response<TN::Network::MissionRewardResponseBody> MissionRewardRequestAsync(std::vector<int> missionIds, int type);

    /* ROOM, STORIES */
    Response<TN::Network::RoomSettingResponseBody> RoomSettingRequestAsync(TN::Network::RoomSettingRequestBody body);
    Response<TN::Network::RoomSettingResponseBody> RoomSettingRequestAsync(
        std::vector<TN::Network::RoomSettingRequestBody::Item> itemList);
    Response<TN::Network::InteriorPlacementResponseBody> RoomPlacementRequestAsync();
    Response<TN::Network::StoryEventDecisionResponseBody> StoryEventDecisionRequestAsync();
    Response<TN::Network::StoryDoneResponseBody> StoryDoneRequestAsync(TN::Network::StoryDoneRequestBody body);
    Response<TN::Network::StoryDoneResponseBody> StoryDoneRequestAsync(int storyId, int storyType);

    /* ERROR WINDOWS (also for other subsystems' own failures) */
    // "キャンセル" and "リトライ" when retryable, else "OK"; the pressed button's result.
    static engine::Task<DialogResult> OpenErrorWindow(bool retryable, std::string title, std::string content);
    // A system window with that button set on the hub's error stack, which
    // only a button closes; the pressed button's result. Without a hub or an
    // error stack no window can be shown: that is logged and the result is
    // None (the request loop then ends as with "OK").
    static engine::Task<DialogResult> OpenErrorWindow(WindowButtons buttons, std::string title, std::string content);

    // For tests of other screens: while set, every error window goes to this
    // function (the set to show, the title, the text; it answers the pressed
    // button's result) instead of the system window. Set it back to empty.
    using ErrorWindowFunction = std::function<engine::Task<DialogResult>(WindowButtons, std::string, std::string)>;
    static void SetErrorWindowFunction(ErrorWindowFunction function);

private:
    friend class NetworkTestPeer;
    struct Session;

    // The request loop; postData nullopt: the body could not be written (a failed attempt).
    template <typename T>
    static Response<T> RequestAsync(std::string api, std::optional<std::string> postData,
                                    TN::Network::LoginData loginData, std::string accessToken, WindowButtons buttons,
                                    engine::CancellationToken token = {});
    // One attempt.
    template <typename T>
    static Response<T> RequestCore(std::string api, std::optional<std::string> postData,
                                   TN::Network::LoginData loginData, std::string accessToken,
                                   engine::CancellationToken token);
    // The address check first, then the request with an empty token.
    template <typename T>
    static Response<T> CheckedRequestAsync(std::string api, std::optional<std::string> postData,
                                           TN::Network::LoginData loginData, WindowButtons buttons);
    // The login's own coroutine holds the session, not the object.
    static Response<TN::Network::LoginResponseBody> LoginCore(std::shared_ptr<Session> session,
                                                              TN::Network::LoginData identity);
    template <typename T>
    Response<T> InstanceRequest(const char* api, std::optional<std::string> postData, WindowButtons buttons) const;

    static TN::Network::SceneResultCode GetResultFromErrorCode(int errorCode);
    static std::string ConvertTextFromErrorCode(const TN::Network::ResultCode& resultCode);
    static bool Retryable(int errorCode);
    static Response<TN::Network::VersionUrlResponseBody> CheckOrRequestActualServerUrl();
    static engine::Task<DialogResult> OpenErrorWindow(const TN::Network::CommonResponseBody& response,
                                                      WindowButtons buttons, std::string title, std::string content);

    // The access token lives apart from the object, so that a login still
    // running when the hub drops the object never writes into freed memory.
    std::shared_ptr<Session> session_;
};
