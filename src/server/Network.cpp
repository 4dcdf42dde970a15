/*
 * Sends the requests of the game and turns each outcome into a response with a scene code. The
 * public methods pick an endpoint, a body and a button set. Calls that need the player's session
 * go through InstanceRequest; most others go through CheckedRequestAsync, which settles the server
 * address first. Both lead to RequestAsync, the loop that shows error windows and resends on a
 * retry, with RequestCore making each single exchange. A successful login stores the access token
 * that later instance requests read, so it has to come before them.
 */
#include "server/Network.h"

#include <typeinfo>

#include "engine/json/Json.h"
#include "engine/platform/Log.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "frame/SystemWindow.h"
#include "server/Server.h"
#include "ui/MenuRoot.h"

using namespace TN::Network;

// The window's sets are the same four, value for value.
constexpr bool SameSet(SystemWindow::WindowButtons a, Network::WindowButtons b)
{
    // Compares the underlying numbers, since the two enums are separate types.
    return static_cast<int>(a) == static_cast<int>(b);
}
// OpenErrorWindow casts one enum to the other. If a value is changed on one side only, the build
// stops here instead of the window showing the wrong buttons.
static_assert(SameSet(SystemWindow::WindowButtons::Ok, Network::WindowButtons::Ok) &&
              SameSet(SystemWindow::WindowButtons::Reboot, Network::WindowButtons::Reboot) &&
              SameSet(SystemWindow::WindowButtons::CancelRetry, Network::WindowButtons::CancelRetry) &&
              SameSet(SystemWindow::WindowButtons::RebootRetry, Network::WindowButtons::RebootRetry));

// Shared, not owned by the object alone: a login under way holds its own pointer and can store the
// token even if the Network object has gone by then.
struct Network::Session {
    std::optional<std::string> accessToken;  // absent until the first successful login
};

namespace {

// One function for the whole process, not one per Network object. While it is empty, the real
// window is used.
Network::ErrorWindowFunction& WindowFunction()
{
    static Network::ErrorWindowFunction function;
    return function;
}

// The readable type of an error, for the log.
std::string ErrorTypeName(const std::exception& e)
{
    // Tested before the general case so that the log also names the kind of server error.
    if (auto* server = dynamic_cast<const ServerError*>(&e))
        return fmt::format("TN::Network::ServerError({})", ServerError::KindName(server->GetKind()));
    return engine::ReadableTypeName(typeid(e));
}

// At most 300 bytes of an error's message for the log (a reader's message may
// quote the reply), cut at a character boundary.
std::string LoggedMessage(std::string_view message)
{
    constexpr std::size_t limit = 300;
    if (message.size() <= limit) return std::string(message);
    // message[end] is the first byte to be dropped. If it is a continuation byte, the cut moves
    // back to that character's lead byte. For a three-byte character at 299 to 301, end goes from
    // 300 to 299 and the character is left out whole. The ellipsis comes on top of the limit.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) --end;
    return std::string(message.substr(0, end)) + "…";
}

// The compact JSON of a request record; nullopt (logged) when it cannot be
// written, which fails the attempt without sending anything.
template <typename B>
std::optional<std::string> RequestText(const B& body)
{
    try {
        // The text is made once per call, so a retry sends exactly the same body. An empty string
        // is something else than nullopt: it is what the calls without a request record pass, and
        // it is sent.
        return engine::json::ToJsonText(body);
    } catch (const engine::json::JsonError& e) {
        engine::Log::Error("リクエストを作れません: {}", LoggedMessage(e.what()));
        return std::nullopt;
    }
}

// The inclusive ranges of the server's codes that have a meaning here.
struct CodeRange {
    // Both ends belong to the range, so a single code has first equal to last.
    int first;
    int last;
    SceneResultCode result;
};
// No two ranges overlap, so their order does not matter; a new one must keep to that, as the first
// match wins. An unlisted code also gives Failed, so a Failed entry only spares the log line for
// an unknown code.
constexpr CodeRange kCodeRanges[] = {
    {200, 200, SceneResultCode::Success},
    {10000000, 10000002, SceneResultCode::ReturnToTitle},
    {10200000, 10200001, SceneResultCode::ReturnToTitle},
    {0, 0, SceneResultCode::Failed},
    {400, 401, SceneResultCode::Failed},
    {403, 405, SceneResultCode::Failed},
    {429, 429, SceneResultCode::Failed},
    {500, 504, SceneResultCode::Failed},
    {10000003, 10000015, SceneResultCode::Failed},
    {10100000, 10100001, SceneResultCode::Failed},
    {10300000, 10300001, SceneResultCode::Failed},
    {10990000, 10990000, SceneResultCode::Failed},
    {20000000, 20000000, SceneResultCode::Failed},
    {30000000, 30000002, SceneResultCode::Failed},
    {40000000, 40000004, SceneResultCode::Failed},
    {50000000, 50000010, SceneResultCode::Failed},
    {51000000, 51000003, SceneResultCode::Failed},
    {60000000, 60000000, SceneResultCode::Failed},
    {70000000, 70000001, SceneResultCode::Failed},
    {80000000, 80000002, SceneResultCode::Failed},
    {90000000, 90000000, SceneResultCode::Failed},
};

}  // namespace

/* ------------------------------------------------------------ construction */

Network::Network(TN::Network::LoginData loginData_)
    : loginData(std::move(loginData_)), session_(std::make_shared<Session>())
{
}

// Sets the two given fields and leaves the rest of the identity at its defaults.
Network::Network(const std::string& uuid, const std::string& loginId)
    : Network([&] {
          TN::Network::LoginData data;
          data.uuid = uuid;
          data.loginId = loginId;
          return data;
      }())
{
}

Network::~Network() = default;

/* ------------------------------------------------------------ the code mapping */

SceneResultCode Network::GetResultFromErrorCode(int errorCode)
{
    // For example, 10000002 still falls in the range that returns to the title, while 10000003
    // begins the next one and gives Failed.
    for (const auto& range : kCodeRanges)
        if (errorCode >= range.first && errorCode <= range.last) return range.result;
    // Reached by codes in the gaps as well, such as 402, which lies between 400-401 and 403-405.
    engine::Log::Error("未実装のエラーコード: {}", errorCode);
    return SceneResultCode::Failed;
}

std::string Network::ConvertTextFromErrorCode(const ResultCode& resultCode)
{
    // Code 0 stands for an exchange without an answer, so there is no server message to show and
    // the fixed text takes its place.
    return resultCode.code == 0 ? Error_0000 : resultCode.message;
}

// 500 is left out although its neighbours 501 to 504 are in, and so is 429: these two get a window
// with "OK" alone.
bool Network::Retryable(int errorCode) { return errorCode == 0 || (errorCode >= 501 && errorCode <= 504); }

/* ------------------------------------------------------------ the road */

template <typename T>
Network::Response<T> Network::RequestCore(std::string api, std::optional<std::string> postData,
                                          TN::Network::LoginData loginData, std::string accessToken,
                                          engine::CancellationToken token)
{
    // Held for the exchange only: both close before an error window opens.
    Common::ConnectingRegion connecting;
    Common::TouchBlockRegion block;
    // Stays empty only when the exchange itself returns no reply. An exception gives a default T
    // instead, and RequestAsync treats the two differently.
    std::optional<T> response;
    try {
        // Thrown inside the try so that an unwritable body takes the same path as a failed
        // exchange: logged, then answered with code 0.
        if (!postData)
            throw ServerError(ServerError::Kind::Refused, "the request body could not be written as JSON");
        response = co_await Server::RequestAsync<T>(api, *postData, loginData, accessToken, token);
    } catch (const std::exception& e) {
        // The type, then the message, cut: neither holds the body, the token or
        // the identity (the transport's messages never carry them).
        engine::Log::Error("{}", ErrorTypeName(e));
        engine::Log::Error("{}", LoggedMessage(e.what()));
        response = T{};  // code 0: no answer from the server
    } catch (...) {
        engine::Log::Error("unknown error");
        engine::Log::Error("an exchange failed with an error of no known type");
        response = T{};
    }
    // Sets the scene code for failed exchanges too: code 0 is in the table and gives Failed.
    if (response) response->sceneCode = GetResultFromErrorCode(response->error.code);
    // Closed by hand, in the reverse order of opening, before the response is handed on.
    block.Dispose();
    connecting.Dispose();
    co_return response;
}

template <typename T>
Network::Response<T> Network::RequestAsync(std::string api, std::optional<std::string> postData,
                                           TN::Network::LoginData loginData, std::string accessToken,
                                           WindowButtons buttons, engine::CancellationToken token)
{
    while (true) {
        // The arguments are copied, not moved, because the next round of the loop needs them
        // again. The access token is the one given at the start, so a retry does not pick up a
        // newer one.
        std::optional<T> response = co_await RequestCore<T>(api, postData, loginData, accessToken, token);
        if (!response) {
            // An empty reply: the plain failure window, and no response.
            co_await OpenErrorWindow(WindowButtons::Ok, ErrorTitle, Error_0000);
            co_return std::nullopt;
        }
        // Success means code 200 alone; each other code goes on to a window.
        if (response->sceneCode == SceneResultCode::Success) co_return response;

        std::string content = ConvertTextFromErrorCode(response->error);
        DialogResult choice = co_await OpenErrorWindow(*response, buttons, ErrorTitle, content);
        // The endpoint's own set decides, not the reduced one the window showed.
        if (buttons == WindowButtons::Reboot) response->sceneCode = SceneResultCode::ReturnToTitle;
        // With RebootRetry and code 503 both buttons are offered: Cancel turns Failed into
        // ReturnToTitle, and Retry goes round again. With code 500 the window has "OK" only, and
        // that answer leaves the scene code as the table gave it.
        if (buttons == WindowButtons::RebootRetry && choice == DialogResult::Cancel)
            response->sceneCode = SceneResultCode::ReturnToTitle;
        // Only "リトライ" sends again: a window that could not be shown (None)
        // ends the loop like "OK" instead of resending without a pause.
        if (choice != DialogResult::Retry) co_return response;
    }
}

Network::Response<VersionUrlResponseBody> Network::CheckOrRequestActualServerUrl()
{
    // With the address already settled, a success reply is made up here and nothing is sent, so
    // callers test one kind of result in both cases.
    if (Server::SetActualBaseUrl()) {
        VersionUrlResponseBody known;
        known.error = {CommonResponseBody::successCode, ""};
        known.sceneCode = SceneResultCode::Success;
        known.param.baseUrl = Server::BaseURL();
        co_return known;
    }
    auto response = co_await VersionUrlRequestAsync();
    // The address is read from a successful reply only. A failed one has already had its window in
    // RequestAsync and is passed on as it is.
    if (response && response->sceneCode == SceneResultCode::Success) {
        // Only an absolute http(s) address is taken; anything else fails the check.
        if (!Server::SetBaseURL(response->param.baseUrl, true)) {
            co_await OpenErrorWindow(WindowButtons::Ok, ErrorTitle, Error_0000);
            // The server's own code was a success, so the scene code must be lowered by hand;
            // otherwise CheckedRequestAsync would go on and send its request.
            response->sceneCode = SceneResultCode::Failed;
        }
    }
    co_return response;
}

template <typename T>
Network::Response<T> Network::CheckedRequestAsync(std::string api, std::optional<std::string> postData,
                                                  TN::Network::LoginData loginData, WindowButtons buttons)
{
    auto check = co_await CheckOrRequestActualServerUrl();
    // The check has shown its own window; nothing more is sent.
    if (!check || check->sceneCode != SceneResultCode::Success) co_return T{};
    // The access token is empty, so these requests do not depend on an earlier login. Unlike in
    // the retry loop, the arguments can be moved here, as this is their last use.
    co_return co_await RequestAsync<T>(std::move(api), std::move(postData), std::move(loginData), std::string(),
                                       buttons);
}

// Uses the identity and the token as they are at the moment of the call, with an empty token
// before the first successful login. It does not settle the server address itself, unlike
// CheckedRequestAsync, which login goes through.
template <typename T>
Network::Response<T> Network::InstanceRequest(const char* api, std::optional<std::string> postData,
                                              WindowButtons buttons) const
{
    // Not a coroutine of the object: everything it needs is copied now.
    return RequestAsync<T>(api, std::move(postData), loginData, session_->accessToken.value_or(std::string()),
                           buttons);
}

/* ------------------------------------------------------------ error windows */

engine::Task<Network::DialogResult> Network::OpenErrorWindow(const CommonResponseBody& response,
                                                             WindowButtons buttons, std::string title,
                                                             std::string content)
{
    // "リトライ" only for codes 0 and 501-504.
    if (!Retryable(response.error.code)) buttons = WindowButtons::Ok;
    // A plain function, not a coroutine: it reads the response before it returns, so the task
    // keeps no reference to it. For code 400 a RebootRetry set is cut down to Ok, while for 503 it
    // stays whole.
    return OpenErrorWindow(buttons, std::move(title), std::move(content));
}

engine::Task<Network::DialogResult> Network::OpenErrorWindow(bool retryable, std::string title, std::string content)
{
    // Here the caller decides whether a retry makes sense; no code is looked at.
    return OpenErrorWindow(retryable ? WindowButtons::CancelRetry : WindowButtons::Ok, std::move(title),
                           std::move(content));
}

// Passing an empty function brings the real window back.
void Network::SetErrorWindowFunction(ErrorWindowFunction function) { WindowFunction() = std::move(function); }

engine::Task<Network::DialogResult> Network::OpenErrorWindow(WindowButtons buttons, std::string title,
                                                             std::string content)
{
    // Works on a copy: the function may be replaced while this coroutine waits for the answer, and
    // the callable with its captures must live until then.
    if (ErrorWindowFunction answer = WindowFunction())
        co_return co_await answer(buttons, std::move(title), std::move(content));
    auto* hub = Common::Instance();
    auto* menu = hub ? hub->MenuLayerRoot() : nullptr;
    auto* layer = menu ? menu->ErrorModalLayer() : nullptr;
    // A break anywhere in the chain of hub, menu and layer ends here. The content is still whole
    // for the log, since it is moved only into the real window.
    if (!layer) {
        engine::Log::Error("エラーウィンドウを表示できません: {}", LoggedMessage(content));
        co_return DialogResult::None;
    }
    // The same four sets, value for value.
    co_return co_await SystemWindow::ShowAsync(*layer, static_cast<SystemWindow::WindowButtons>(buttons),
                                               std::move(title), std::move(content));
}

/* ------------------------------------------------------------ account and start-up */

Network::Response<VersionUrlResponseBody> Network::VersionUrlRequestAsync()
{
    // Goes straight to RequestAsync. CheckedRequestAsync would ask for the address first and so
    // call this method again without end.
    return RequestAsync<VersionUrlResponseBody>(versionUrlApi, std::string(), {}, std::string(),
                                                WindowButtons::RebootRetry);
}

Network::Response<RegistResponseBody> Network::RegistRequestAsync(RegistRequestBody body)
{
    // Sent with an empty identity. The Ok set offers no retry, so a failed registration goes back
    // to the caller after one attempt.
    return CheckedRequestAsync<RegistResponseBody>(registApi, RequestText(body), {}, WindowButtons::Ok);
}

// Hands over the session pointer and a copy of the identity, so LoginCore needs no data member of
// this object while it waits.
Network::Response<LoginResponseBody> Network::LoginRequestAsync() { return LoginCore(session_, loginData); }

Network::Response<LoginResponseBody> Network::LoginCore(std::shared_ptr<Session> session,
                                                        TN::Network::LoginData identity)
{
    LoginRequestBody body;
    // The body carries the uuid as parsed and written out again, not the saved text as it stands.
    body.uuid = identity.Guid().ToStringN();
    auto response = co_await CheckedRequestAsync<LoginResponseBody>(loginApi, RequestText(body), identity,
                                                                    WindowButtons::RebootRetry);
    // A failed login leaves the token of an earlier one in place. The store happens before the
    // response is returned, so a caller can send instance requests as soon as it has seen the
    // success.
    if (response && response->IsSuccess()) session->accessToken = response->param.accessToken;
    co_return response;
}

Network::Response<UserEditResponseBody> Network::UserEditRequestAsync(UserEditRequestBody body)
{
    return InstanceRequest<UserEditResponseBody>(userEditApi, RequestText(body), WindowButtons::RebootRetry);
}

Network::Response<MasterShareVersionResponseBody> Network::MasterShareVersionRequestAsync()
{
    return CheckedRequestAsync<MasterShareVersionResponseBody>(masterShareVersionApi, std::string(), {},
                                                               WindowButtons::RebootRetry);
}

Network::Response<LinkSettingResponseBody> Network::LinkSettingRequestAsync(LinkSettingRequestBody body)
{
    return InstanceRequest<LinkSettingResponseBody>(linkSettingApi, RequestText(body), WindowButtons::RebootRetry);
}

Network::Response<LinkSettingResponseBody> Network::LinkSettingRequestAsync(std::string password)
{
    return LinkSettingRequestAsync(LinkSettingRequestBody{std::move(password)});
}

Network::Response<LinkProcessingResponseBody> Network::LinkProcessingRequestAsync(LinkProcessingRequestBody body)
{
    // Neither identity nor token is sent. With the Reboot set there is no retry, and a failed
    // answer gives ReturnToTitle whatever its code; only a failed address check or an empty reply
    // ends before that rule applies.
    return CheckedRequestAsync<LinkProcessingResponseBody>(linkProcessingApi, RequestText(body), {},
                                                           WindowButtons::Reboot);
}

Network::Response<TutorialUpdateResponseBody> Network::TutorialUpdateRequestAsync(TutorialUpdateRequestBody body)
{
    // With CancelRetry the scene code is left alone: after Cancel the caller sees Failed and
    // decides itself how to go on, unlike with RebootRetry, where Cancel gives ReturnToTitle.
    return InstanceRequest<TutorialUpdateResponseBody>(tutorialUpdateApi, RequestText(body),
                                                       WindowButtons::CancelRetry);
}

/* ------------------------------------------------------------ home, presents, training */

Network::Response<HomeResponseBody> Network::HomeRequestAsync()
{
    return InstanceRequest<HomeResponseBody>(homeApi, std::string(), WindowButtons::RebootRetry);
}

Network::Response<PresentListResponseBody> Network::PresentListRequestAsync()
{
    return InstanceRequest<PresentListResponseBody>(presentListApi, std::string(), WindowButtons::CancelRetry);
}

Network::Response<PresentReceiveResponseBody> Network::PresentReceiveRequestAsync(PresentReceiveRequestBody body)
{
    // The Reboot set offers no retry, so a receipt whose reply was lost is not sent a second time
    // from here; the scene code becomes ReturnToTitle instead. The other calls with this set
    // behave alike.
    return InstanceRequest<PresentReceiveResponseBody>(presentReceiveApi, RequestText(body), WindowButtons::Reboot);
}

Network::Response<RecommendedTrainingsResponseBody> Network::RecommendedTrainingRequestAsync()
{
    return InstanceRequest<RecommendedTrainingsResponseBody>(recommendedTrainingApi, std::string(),
                                                             WindowButtons::RebootRetry);
}

Network::Response<TrainingResultResponseBody> Network::TrainingResultRequestAsync(TrainingResultRequestBody body)
{
    return InstanceRequest<TrainingResultResponseBody>(trainingResultApi, RequestText(body), WindowButtons::Reboot);
}

/* ------------------------------------------------------------ shop, items */

Network::Response<ShopListResponseBody> Network::ShopListRequestAsync()
{
    return InstanceRequest<ShopListResponseBody>(shopListApi, std::string(), WindowButtons::RebootRetry);
}

Network::Response<ShopPackListResponseBody> Network::ShopPackListRequestAsync(ShopPackListRequestBody body)
{
    return InstanceRequest<ShopPackListResponseBody>(shopPackListApi, RequestText(body), WindowButtons::CancelRetry);
}

Network::Response<ShopPackListResponseBody> Network::ShopPackListRequestAsync(int packId)
{
    return ShopPackListRequestAsync(ShopPackListRequestBody{packId});
}

Network::Response<ShopBuyPackResponseBody> Network::ShopBuyPackRequestAsync(ShopBuyPackRequestBody body)
{
    // No retry is offered: after a lost reply the client cannot know whether the purchase was
    // booked, and a resend could ask for it twice.
    return InstanceRequest<ShopBuyPackResponseBody>(shopBuyPackApi, RequestText(body), WindowButtons::Reboot);
}

Network::Response<ShopBuyPackResponseBody> Network::ShopBuyPackRequestAsync(int packId, int purchaseType, int price)
{
    // Filled by position. All three are ints, so a swapped pair would still compile and send a
    // wrong price or pack.
    return ShopBuyPackRequestAsync(ShopBuyPackRequestBody{packId, purchaseType, price});
}

Network::Response<ShopBuyItemIteriorResponseBody> Network::ShopBuyInteriorRequestAsync(
    ShopBuyItemIteriorRequestBody body)
{
    return InstanceRequest<ShopBuyItemIteriorResponseBody>(shopBuyInteriorApi, RequestText(body),
                                                           WindowButtons::Reboot);
}

Network::Response<ShopBuyItemIteriorResponseBody> Network::ShopBuyInteriorRequestAsync(int itemId, int purchaseType,
                                                                                       int price)
{
    // The same order as for packs, with the item in the first place.
    return ShopBuyInteriorRequestAsync(ShopBuyItemIteriorRequestBody{itemId, purchaseType, price});
}

Network::Response<ItemListUsesResponseBody> Network::ItemListUsesRequestAsync()
{
    return InstanceRequest<ItemListUsesResponseBody>(itemListUsesApi, std::string(), WindowButtons::RebootRetry);
}

Network::Response<ItemListInteriorsResponseBody> Network::ItemListInteriorsRequestAsync()
{
    return InstanceRequest<ItemListInteriorsResponseBody>(itemListInteriorsApi, std::string(),
                                                          WindowButtons::RebootRetry);
}

Network::Response<PresentItemResponseBody> Network::PresentItemRequestAsync(PresentItemRequestBody body)
{
    return InstanceRequest<PresentItemResponseBody>(presentItemApi, RequestText(body), WindowButtons::Reboot);
}

Network::Response<PresentItemResponseBody> Network::PresentItemRequestAsync(std::uint32_t itemId, int catId)
{
    return PresentItemRequestAsync(PresentItemRequestBody{itemId, catId});
}

/* ------------------------------------------------------------ lives, missions */

Network::Response<LiveListResponseBody> Network::LiveListRequestAsync()
{
    return InstanceRequest<LiveListResponseBody>(liveListApi, std::string(), WindowButtons::RebootRetry);
}

Network::Response<LiveResultResponseBody> Network::LiveResultRequestAsync(LiveResultRequestBody body)
{
    // A failed result is not resent from here, and the caller gets ReturnToTitle.
    return InstanceRequest<LiveResultResponseBody>(liveResultApi, RequestText(body), WindowButtons::Reboot);
}

Network::Response<MissionListResponseBody> Network::MissionListRequestAsync()
{
    return InstanceRequest<MissionListResponseBody>(missionListApi, std::string(), WindowButtons::CancelRetry);
}

Network::Response<MissionRewardResponseBody> Network::MissionRewardRequestAsync(MissionRewardRequestBody body)
{
    return InstanceRequest<MissionRewardResponseBody>(missionRewardApi, RequestText(body), WindowButtons::Reboot);
}

Network::Response<MissionRewardResponseBody> Network::MissionRewardRequestAsync(std::vector<int> missionIds, int type)
{
    return MissionRewardRequestAsync(MissionRewardRequestBody{std::move(missionIds), type});
}

/* ------------------------------------------------------------ room, stories */

Network::Response<RoomSettingResponseBody> Network::RoomSettingRequestAsync(RoomSettingRequestBody body)
{
    // Offers a retry, unlike the purchases; it sends the same item list again, as the body was
    // written before the first attempt.
    return InstanceRequest<RoomSettingResponseBody>(roomSettingApi, RequestText(body), WindowButtons::RebootRetry);
}

Network::Response<RoomSettingResponseBody> Network::RoomSettingRequestAsync(
    std::vector<RoomSettingRequestBody::Item> itemList)
{
    return RoomSettingRequestAsync(RoomSettingRequestBody{std::move(itemList)});
}

Network::Response<InteriorPlacementResponseBody> Network::RoomPlacementRequestAsync()
{
    return InstanceRequest<InteriorPlacementResponseBody>(roomPlacementApi, std::string(),
                                                          WindowButtons::RebootRetry);
}

Network::Response<StoryEventDecisionResponseBody> Network::StoryEventDecisionRequestAsync()
{
    // Cancel leaves the scene code at Failed, so the caller can go on without a return to the
    // title.
    return InstanceRequest<StoryEventDecisionResponseBody>(storyEventDecisionApi, std::string(),
                                                           WindowButtons::CancelRetry);
}

Network::Response<StoryDoneResponseBody> Network::StoryDoneRequestAsync(StoryDoneRequestBody body)
{
    return InstanceRequest<StoryDoneResponseBody>(storyDoneApi, RequestText(body), WindowButtons::RebootRetry);
}

Network::Response<StoryDoneResponseBody> Network::StoryDoneRequestAsync(int storyId, int storyType)
{
    // The ID comes first and the type second; both are ints, so the compiler does not notice a
    // swap.
    return StoryDoneRequestAsync(StoryDoneRequestBody{storyId, storyType});
}
