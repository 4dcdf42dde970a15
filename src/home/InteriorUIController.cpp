/*
 * Runs the interior edit screen: it builds the stock list from the server's answer, filters and
 * sorts the cells, keeps the select UI near the edited item and turns button presses into calls on
 * InteriorCreator. Awake does the wiring, so a press on a paper cell travels through an event to
 * ReplacePaper, which then renews counts and cost. Notice marks flow upwards from cell to sub tab,
 * then to sub tab 0 and the main tab. The enter button checks cost and placement, and its
 * confirmation window leads to Save.
 */
#include "home/InteriorUIController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/Camera.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "home/HashTagGroup.h"
#include "home/Home.h"
#include "home/InteriorCreator.h"
#include "home/InteriorUserItemController.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "ui/assets/InteriorAssetLoader.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

// ReplacePaper receives these as a plain int and treats whatever is neither kFloor nor kWall as
// the ceiling.
enum PaperKind { kFloor, kWall, kCeil };

void Play(const std::optional<SoundInfo>& sound)
{
    auto* hub = Common::Instance();
    auto* audio = hub ? hub->AudioManager() : nullptr;
    // A missing hub, audio manager or sound makes this a silent no-op, so callers need no tests of
    // their own.
    if (audio && sound) audio->Play(*sound, -1);
}

const CommonButtonSounds* ButtonSounds()
{
    auto* hub = Common::Instance();
    return hub ? hub->ButtonSounds() : nullptr;
}

void PlayButton(SoundInfo CommonButtonSounds::*which)
{
    // The sound is named by a pointer to member, so the field is read only once the sound table is
    // known to exist.
    if (auto* sounds = ButtonSounds()) Play((*sounds).*which);
}

bool Contains(const std::vector<::InteriorType>& types, ::InteriorType t)
{
    return std::find(types.begin(), types.end(), t) != types.end();
}

}  // namespace

/* ------------------------------------------------------------ wiring */

engine::SceneObject* InteriorUIController::ReturnMenuButtonObject() const
{
    return returnMenuButton ? returnMenuButton->Owner() : nullptr;
}

engine::SceneObject* InteriorUIController::EnterMenuButtonObject() const
{
    return enterMenuButton ? enterMenuButton->Owner() : nullptr;
}

InteriorCreator* InteriorUIController::Creator() const
{
    // The wired reference wins and the singleton is the fallback; callers still test the result
    // for null.
    if (auto* c = interiorCreator.Get()) return c;
    return InteriorCreator::Instance();
}

void InteriorUIController::Awake()
{
    canvas = engine::Ref<engine::ui::Canvas>(Owner()->GetComponentInParent<engine::ui::Canvas>());
    for (auto* o : {ReturnMenuButtonObject(), EnterMenuButtonObject(), PlaceMenuRoot()})
        if (o) o->SetActive(false);
    // Update shows this again once isShowSelectUI_ is true and an item is being edited.
    if (auto* s = selectUIRoot.Get()) s->Owner()->SetActive(false);

    engine::Ref<InteriorUIController> self(this);
    // The stored click action copies the Ref and the handler, because it runs after Awake's locals
    // are gone. If the controller has been destroyed, the Ref gives null and the click does
    // nothing.
    auto bind = [&](engine::Ref<engine::ui::Button>& button, void (InteriorUIController::*handler)()) {
        if (auto* b = button.Get())
            b->OnClick().Add([self, handler] {
                if (auto* s = self.Get()) (s->*handler)();
            });
    };
    bind(commitButton, &InteriorUIController::OnCommitButton);
    bind(stockButton, &InteriorUIController::OnStockButton);
    bind(returnMenuButton, &InteriorUIController::OnReturnButton);
    bind(enterMenuButton, &InteriorUIController::OnEnterButton);
    if (auto* w = cancelReturnWindow.Get())
        w->OnWindowClosed.Add([self](InteriorDialogButton* pressed) {
            auto* s = self.Get();
            // A null button or an answer other than Yes leaves the edit screen as it is.
            if (!s || !pressed || pressed->Result() != InteriorDialogResult::Yes) return;
            if (auto* creator = s->Creator()) creator->LoadBeforeEditing();
            Common::LoadScene("Home", true, true);
        });
    // This listens for the result, not for the close as above: Save starts its request at once and
    // itself waits until the window has closed.
    if (auto* w = editCompleteWindow.Get())
        w->OnResultChanged.Add([self](InteriorDialogButton* pressed) {
            auto* s = self.Get();
            if (s && pressed && pressed->Result() == InteriorDialogResult::Yes) s->Spawn(s->Save());
        });

    if (auto* tabs = mainTabButtonGroup.Get())
        tabs->AddTabChangedAction([self] {
            if (auto* s = self.Get()) s->OnMainTabChanged();
        }, false);
    for (size_t i = 0; i < subTypeGroups.size(); ++i) {
        auto* group = subTypeGroups[i].Get();
        if (!group) continue;
        group->AddTabChangedAction([self, i] {
            if (auto* s = self.Get()) s->OnSubTabChanged(i);
        }, false);
        // Tab 0 is left out because RollUpBadges writes its mark; listening to it would feed the
        // result back into the roll-up.
        for (size_t k = 1; k < group->TabButtons().size(); ++k)
            if (auto* tab = NoticeTab(group, k))
                tab->OnNoticeIconEnableChanged.Add([self, i] {
                    if (auto* s = self.Get()) s->RollUpBadges(i);
                });
    }

    // The controller listens to its own paper events, so a cell only has to raise one with its id.
    OnReplaceFloorButtonClicked.Add([self](std::uint32_t id) {
        if (auto* s = self.Get()) s->ReplaceFloorPaper(id);
    });
    OnReplaceWallButtonClicked.Add([self](std::uint32_t id) {
        if (auto* s = self.Get()) s->ReplaceWallPaper(id);
    });
    OnReplaceCeilButtonClicked.Add([self](std::uint32_t id) {
        if (auto* s = self.Get()) s->ReplaceCeilPaper(id);
    });
    // CreateUserStockItemsUI sorts through this replaceable action, while a main tab change calls
    // Sort directly.
    sortAction = [self] {
        if (auto* s = self.Get()) s->Sort();
    };
}

void InteriorUIController::OnDestroy()
{
    for (auto* b : {commitButton.Get(), stockButton.Get(), returnMenuButton.Get(), enterMenuButton.Get()})
        if (b) b->OnClick().Clear();
    OnPlaceButtonClicked.Clear();
    OnReplaceWallButtonClicked.Clear();
    OnReplaceFloorButtonClicked.Clear();
    OnReplaceCeilButtonClicked.Clear();
    // The listeners sit on the stock kinds, which can outlive this screen, so those added by
    // CreateUI are taken off by their ids. A kind that is already gone fails to lock and is
    // skipped.
    for (auto& [kind, id] : paramListeners_)
        if (auto k = kind.lock()) k->OnParamUpdated.Remove(id);
    paramListeners_.clear();
}

/* ------------------------------------------------------------ per frame */

void InteriorUIController::Update()
{
    auto* editing = InteriorCreator::EditingItem();
    // With no edited item nothing is touched here; hiding the select UI is the work of
    // SetEditingItem(nullptr).
    if (!editing) return;
    UpdateSelectUI(editing);
    if (auto* b = commitButton.Get()) {
        // Asked again on each update, so the button and its sprite follow when the item's answer
        // changes.
        b->SetInteractable(editing->IsFixable());
        if (auto* image = dynamic_cast<engine::ui::Image*>(b->TargetGraphic()))
            image->SetSprite(editing->IsFixable() ? commitButtonSprite : commitNGSprite);
    }
    // Comes after UpdateSelectUI so that the position is worked out before the buttons appear.
    if (auto* s = selectUIRoot.Get()) s->Owner()->SetActive(isShowSelectUI_);
}

void InteriorUIController::UpdateSelectUI(InteriorUserItemController* editing)
{
    auto* camera = worldCamera.Get();
    auto* select = selectUIRoot.Get();
    auto* rootRect = canvas ? canvas->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!camera || !select || !rootRect) return;
    auto* context = editing->Context();
    // An item without a context, and so without a UI pivot, is followed by its own origin.
    engine::SceneObject* pivot = context ? context->UIPivot() : editing->Owner();
    engine::Vec3 screen = camera->WorldToScreenPoint(pivot->WorldPosition());
    if (screen.z <= 0) return;  // behind the camera: no point on the screen
    engine::Vec2 local = rootRect->InverseTransformPoint({screen.x, screen.y});
    engine::Rect area = rootRect->GetRect();
    engine::Vec2 half = select->Size() * 0.5f;
    // Half the select UI's size is kept free at each edge. With an area from -400 to 400 and a
    // half width of 100, x stays within -300..300, so 380 becomes 300. If the area is narrower
    // than the select UI, the upper limit would fall below the lower one, which std::clamp does
    // not allow; std::max then makes both limits equal.
    float x = std::clamp(local.x, area.x + half.x, std::max(area.x + half.x, area.XMax() - half.x));
    float y = std::clamp(local.y, area.y + half.y, std::max(area.y + half.y, area.YMax() - half.y));
    // The canvas-local point is used unchanged as the anchored position, so the anchor of
    // selectUIRoot has to lie at the canvas's local origin.
    select->SetAnchoredPosition({x, y});
}

void InteriorUIController::SetEditingItem(InteriorUserItemController* editingItem)
{
    // A new item only brings the commit button up to date without waiting for the next Update; the
    // select UI is not shown from here.
    if (editingItem) {
        if (auto* b = commitButton.Get()) {
            b->SetInteractable(editingItem->IsFixable());
            if (auto* image = dynamic_cast<engine::ui::Image*>(b->TargetGraphic()))
                image->SetSprite(editingItem->IsFixable() ? commitButtonSprite : commitNGSprite);
        }
        return;
    }
    // The flag is cleared along with the object, or Update would show the select UI again as soon
    // as another item is edited.
    isShowSelectUI_ = false;
    if (auto* s = selectUIRoot.Get()) s->Owner()->SetActive(false);
}

/* ------------------------------------------------------------ the stock list */

std::vector<InteriorItemContentMenuItem*> InteriorUIController::Cells() const
{
    // Cells that have been destroyed are left out, so callers can use the pointers without testing
    // them. The order is that of the list, which Sort rearranges.
    std::vector<InteriorItemContentMenuItem*> out;
    for (auto& r : interiorStockItemControllerList)
        if (auto* c = r.Get()) out.push_back(c);
    return out;
}

InteriorItemContentMenuItem* InteriorUIController::FindCell(std::uint32_t id) const
{
    // Meant for real ids: the default paper cells share id 0, so 0 would give whichever of them
    // comes first.
    for (auto* c : Cells())
        if (c->ItemData.Id() == id) return c;
    return nullptr;
}

TabButtonWithNoticeIcon* InteriorUIController::NoticeTab(TabButtonGroup* group, size_t index) const
{
    // Null covers a missing group, an index past the end and a tab without a notice icon, so
    // callers can try an index and skip it on null.
    if (!group || index >= group->TabButtons().size()) return nullptr;
    return dynamic_cast<TabButtonWithNoticeIcon*>(group->TabButtons()[index].Get());
}

// Can run more than once: known kinds have their cells refreshed in place, and new kinds get a
// cell. The result is true once list and badges are filled, and false when the request failed,
// which leads back to the title, or when the controller has gone.
engine::Task<bool> InteriorUIController::CreateUserStockItemsUI()
{
    // The controller can be destroyed while this task is suspended, so self is tested after each
    // co_await before a member is used again.
    engine::Ref<InteriorUIController> self(this);
    auto* hub = Common::Instance();
    auto* network = hub ? hub->Network() : nullptr;
    if (!network) {
        Common::ReturnToTitle();
        co_return false;
    }
    auto response = co_await network->ItemListInteriorsRequestAsync();
    if (!self) co_return false;
    if (!response || response->sceneCode != TN::Network::SceneResultCode::Success) {
        Common::ReturnToTitle();
        co_return false;
    }
    auto& stock = InteriorCreator::responseUserInteriorItems();
    stock.Refresh(response->param.itemList);
    if (auto* data = hub->UserData()) data->InteriorInfo.allTagIds = response->param.allTagIds;
    if (auto* tags = hashTagGroup.Get()) tags->Initialize();

    // Read before CreateUI adds to the list, because the default paper cells are made on the first
    // run only; a later run would add them twice.
    const bool first = interiorStockItemControllerList.empty();
    auto kinds = stock.GetValues();
    std::vector<std::string> thumbnails;
    for (auto& kind : kinds)
        if (kind->cacheInteriorType)
            if (auto key = InteriorItemMaster::Instance().FindThumbnailPath(kind->mstItemId)) thumbnails.push_back(*key);
    if (!thumbnails.empty()) {
        // Both callbacks set the flag, so either one ends the wait. It is shared because a
        // callback may still arrive after the wait has run out and this frame is gone.
        auto done = std::make_shared<bool>(false);
        InteriorAssetLoader::Loads<engine::ui::Sprite>(
            thumbnails, engine::assets::MergeMode::Union, [done](auto) { *done = true; }, [done] { *done = true; });
        auto bounded = engine::WaitUntil([done] { return *done; },
            engine::WaitBound(kThumbnailWaitSeconds, engine::DelayType::Unscaled, "インテリアのサムネイル"));
        co_await bounded;
        if (!self) co_return false;
    }

    auto addCell = [&](const std::shared_ptr<UserStockInteriorItem>& kind) {
        if (!kind->cacheInteriorType) return;  // not in the table: no cell
        std::uint32_t id = kind->mstItemId;
        // One cell per id: an existing one gets new counts and keeps its listeners and its place
        // in the list.
        if (auto* cell = FindCell(id)) {
            cell->Initialize(id, kind->GetNotPlaceItemCount(), kind->GetCount(), true);
            return;
        }
        // Makes a click action for one of the four events. The id and the event's member pointer
        // are copied, since the click comes long after this loop, and the event is reached through
        // the controller that is alive then.
        auto raise = [self, id](engine::Event<std::uint32_t> InteriorUIController::*event) {
            return [self, id, event] {
                if (auto* s = self.Get()) (s->*event).Invoke(id);
            };
        };
        // Papers raise the replace event of their surface, and objects share one cell class and
        // the place event. A type without a case here would get no cell.
        switch (*kind->cacheInteriorType) {
        case InteriorType::WallPaper:
            CreateUI<WallPaperContentMenuItem>(kind, wallPaperItemTemplate, raise(&InteriorUIController::OnReplaceWallButtonClicked));
            break;
        case InteriorType::FloorPaper:
            CreateUI<FloorPaperContentMenuItem>(kind, floorPaperItemTemplate, raise(&InteriorUIController::OnReplaceFloorButtonClicked));
            break;
        case InteriorType::CeilPaper:
            CreateUI<CeilPaperContentMenuItem>(kind, ceilPaperItemTemplate, raise(&InteriorUIController::OnReplaceCeilButtonClicked));
            break;
        case InteriorType::Floor:
        case InteriorType::Wall:
        case InteriorType::Rug:
        case InteriorType::Ceiling:
            CreateUI<InteriorItemContentMenuItem>(kind, stockItemTemplate, raise(&InteriorUIController::OnPlaceButtonClicked));
            break;
        }
    };
    for (auto& kind : kinds) addCell(kind);
    if (first) {
        // The default papers have no stock entry behind them; the 0 they raise makes ReplacePaper
        // take its default paper branch.
        auto raiseDefault = [self](engine::Event<std::uint32_t> InteriorUIController::*event) {
            return [self, event] {
                if (auto* s = self.Get()) (s->*event).Invoke(0);
            };
        };
        CreateUI<FloorPaperContentMenuItem>(nullptr, floorPaperItemTemplate, raiseDefault(&InteriorUIController::OnReplaceFloorButtonClicked));
        CreateUI<WallPaperContentMenuItem>(nullptr, wallPaperItemTemplate, raiseDefault(&InteriorUIController::OnReplaceWallButtonClicked));
        CreateUI<CeilPaperContentMenuItem>(nullptr, ceilPaperItemTemplate, raiseDefault(&InteriorUIController::OnReplaceCeilButtonClicked));
    }
    if (sortAction) sortAction();
    // The tab is chosen after the cells have been made, because OnMainTabChanged can filter only
    // cells that are already in the list.
    if (auto* tabs = mainTabButtonGroup.Get()) tabs->ChangeTab(0, true, true);

    for (size_t j = 0; j < tabTypes.size() && j < subTypeGroups.size(); ++j) {
        bool any = false;
        // Sub tab k stands for tabTypes[j][k - 1], as sub tab 0 covers the whole group. With three
        // types k runs 3, 2, 1; if only the type at index 1 has a never-used item, sub tab 2 is
        // marked, and after the loop sub tab 0 and main tab j as well. Stopping at 1 also keeps
        // the unsigned k from wrapping below 0.
        for (size_t k = tabTypes[j].size(); k >= 1; --k) {
            bool badge = stock.IsNeverUsed(std::vector<::InteriorType>{tabTypes[j][k - 1]});
            any = any || badge;
            if (auto* tab = NoticeTab(subTypeGroups[j].Get(), k)) tab->SetNoticeEnable(badge);
        }
        // Set after the loop, when the group's result is complete; the tab listeners may have
        // rolled up a half-filled group before that.
        if (auto* tab = NoticeTab(subTypeGroups[j].Get(), 0)) tab->SetNoticeEnable(any);
        if (auto* tab = NoticeTab(mainTabButtonGroup.Get(), j)) tab->SetNoticeEnable(any);
    }
    co_return true;
}

// Makes a cell of class T from its template and adds it to the list. A null item makes a default
// paper cell; a missing scroll content, template or component gives null and adds nothing.
template <typename T>
InteriorItemContentMenuItem* InteriorUIController::CreateUI(std::shared_ptr<UserStockInteriorItem> item,
                                                            const engine::assets::TemplateReference& itemTemplate,
                                                            std::function<void()> action)
{
    auto* scroll = interiorItemScrollRect.Get();
    auto* content = scroll ? scroll->Content() : nullptr;
    auto* object = content && itemTemplate.IsSet() ? itemTemplate.Instantiate(*content->Owner()) : nullptr;
    auto* cell = object ? object->GetComponent<T>() : nullptr;
    if (!cell) {
        engine::Log::Error("インテリア設定: セルのテンプレートがありません");
        // An instance without the expected component would otherwise stay in the scroll content
        // with nothing controlling it.
        if (object) engine::Destroy(object);
        return nullptr;
    }
    object->SetActive(true);
    if (item) {
        cell->Initialize(item->mstItemId, item->GetNotPlaceItemCount(), item->GetCount(), true);
        cell->SetNoticeIconEnable(item->IsNeverUsed());
        engine::Ref<InteriorUIController> self(this);
        engine::Ref<InteriorItemContentMenuItem> cellRef(cell);
        // The listener is stored inside the item, so a shared pointer here would make the item
        // keep itself alive.
        std::weak_ptr<UserStockInteriorItem> weak = item;
        int id = item->OnParamUpdated.Add([self, cellRef, weak] {
            auto kind = weak.lock();
            auto* c = cellRef.Get();
            if (!kind || !c) return;
            // The cell's mark is set first, because RefreshTypeBadge works out the tab's badge
            // from the marks on the cells.
            c->SetNoticeIconEnable(kind->IsNeverUsed());
            if (auto* s = self.Get(); s && kind->cacheInteriorType) s->RefreshTypeBadge(*kind->cacheInteriorType);
        });
        // Kept so that OnDestroy can remove the listener again.
        paramListeners_.emplace_back(weak, id);
    } else {
        // The counts of -1 are not read: for id 0 a paper cell takes the remove form, which has no
        // counts.
        cell->Initialize(0u, -1, -1, true);
        cell->SetNoticeIconEnable(false);
    }
    interiorStockItemControllerList.emplace_back(cell);
    if (auto* b = cell->ActionButton(); b && action) b->OnClick().Add(std::move(action));
    return cell;
}

void InteriorUIController::RefreshTypeBadge(::InteriorType type)
{
    // The search goes on after a match, so a type listed under several groups has its badge
    // renewed in each of them.
    for (size_t i = 0; i < tabTypes.size() && i < subTypeGroups.size(); ++i)
        for (size_t k = 0; k < tabTypes[i].size(); ++k) {
            if (tabTypes[i][k] != type) continue;
            bool marked = false;
            for (auto* c : Cells())
                if (c->ItemData.Id() != 0 && c->ItemData.InteriorType == type && c->IsNoticeIconEnabled()) marked = true;
            if (auto* tab = NoticeTab(subTypeGroups[i].Get(), k + 1)) tab->SetNoticeEnable(marked);
        }
}

void InteriorUIController::RollUpBadges(size_t group)
{
    if (group >= subTypeGroups.size()) return;
    auto* tabs = subTypeGroups[group].Get();
    if (!tabs) return;
    bool any = false;
    // Sub tab 0 holds the result and is not part of the sum, or a mark once set there would keep
    // itself on. The group index also serves as the index of the main tab.
    for (size_t k = 1; k < tabs->TabButtons().size(); ++k)
        if (auto* tab = NoticeTab(tabs, k); tab && tab->NoticeIcon() && tab->NoticeIcon()->IsEnabled())
            any = true;
    if (auto* tab = NoticeTab(tabs, 0)) tab->SetNoticeEnable(any);
    if (auto* tab = NoticeTab(mainTabButtonGroup.Get(), group)) tab->SetNoticeEnable(any);
}

void InteriorUIController::InitializeUserStockItems(std::uint32_t itemId)
{
    auto [owned, kind] = InteriorCreator::responseUserInteriorItems().TryGetItem(itemId);
    if (!owned) return;
    // The sprite is left alone, since a change of placement alters only the numbers; an id that is
    // not owned or has no cell is ignored.
    if (auto* cell = FindCell(itemId)) cell->Initialize(itemId, kind->GetNotPlaceItemCount(), kind->GetCount(), false);
}

void InteriorUIController::RefreshCost()
{
    if (auto* c = costUI.Get()) c->SetCost(InteriorCreator::GetUserItemTotalCost(), InteriorCreator::Cost());
}

void InteriorUIController::AddAreaButton()
{
    auto* tabs = areaTabButtonGroup.Get();
    if (!tabs) return;
    engine::Ref<TabButtonGroup> group(tabs);
    tabs->AddButton([group](TabButtonBase* tab) {
        // The index comes from the group's size, so the new tab must already be counted when the
        // callback runs. As the third tab it gets 3 - 1 = 2 and reads "ルーム3".
        if (auto* area = dynamic_cast<AreaTabButton*>(tab); area && group)
            area->SetIndex(static_cast<int>(group->TabButtons().size()) - 1);
    });
}

/* ------------------------------------------------------------ filters and order */

void InteriorUIController::ResetScroll()
{
    auto* scroll = interiorItemScrollRect.Get();
    // A filter can leave far fewer cells than before, so the list goes back to its start rather
    // than keeping an offset beyond them.
    if (auto* content = scroll ? scroll->Content() : nullptr) content->SetAnchoredPosition({0, 0});
}

void InteriorUIController::FilterInteriorType(const std::vector<::InteriorType>& interiorTypes)
{
    for (auto* c : Cells()) {
        // A default paper appears only when its own type is the whole filter. {WallPaper} shows
        // the default wallpaper, but a filter of several types hides it even if WallPaper is among
        // them.
        bool shown = c->ItemData.Id() != 0
                         ? Contains(interiorTypes, c->ItemData.InteriorType)
                         : interiorTypes.size() == 1 && interiorTypes.front() == c->ItemData.InteriorType;
        c->Owner()->SetActive(shown);
    }
    ResetScroll();
}

void InteriorUIController::FilterInteriorHashTagIds(const std::vector<int>& searchTagIds, bool andSearch)
{
    auto& stock = InteriorCreator::responseUserInteriorItems();
    for (auto* c : Cells()) {
        // Default papers have no stock entry and so no tags to match.
        if (c->ItemData.Id() == 0) {
            c->Owner()->SetActive(false);
            continue;
        }
        auto [owned, kind] = stock.TryGetItem(c->ItemData.Id());
        if (!owned) continue;  // keeps its state
        bool shown = false;
        if (kind->tagIds && !kind->tagIds->empty()) {
            const auto& tags = *kind->tagIds;
            auto has = [&](int id) { return std::find(tags.begin(), tags.end(), id) != tags.end(); };
            // For a search of {1, 2}, an item tagged {2, 5} passes the "or" search through 2 but
            // fails the "and" search for lack of 1. An empty search shows no item in either mode:
            // std::all_of is true for an empty list, hence the extra test, while std::any_of finds
            // no match by itself.
            if (andSearch)
                shown = !searchTagIds.empty() && std::all_of(searchTagIds.begin(), searchTagIds.end(), has);
            else
                shown = std::any_of(tags.begin(), tags.end(), [&](int t) {
                    return std::find(searchTagIds.begin(), searchTagIds.end(), t) != searchTagIds.end();
                });
        }
        c->Owner()->SetActive(shown);
    }
    ResetScroll();
}

int InteriorUIController::CompareDefaultPaperId(const InteriorItemContentMenuItem& a, const InteriorItemContentMenuItem& b)
{
    bool da = a.ItemData.Id() == 0, db = b.ItemData.Id() == 0;
    // As in the other comparisons, a negative result puts a first and 0 leaves the decision to the
    // next one; default papers lead.
    return da == db ? 0 : da ? -1 : 1;
}

int InteriorUIController::CompareNotice(const InteriorItemContentMenuItem& a, const InteriorItemContentMenuItem& b)
{
    bool na = a.IsNoticeIconEnabled(), nb = b.IsNoticeIconEnabled();
    return na == nb ? 0 : na ? -1 : 1;
}

int InteriorUIController::CompareItemId(const InteriorItemContentMenuItem& a, const InteriorItemContentMenuItem& b)
{
    std::uint32_t ia = a.ItemData.Id(), ib = b.ItemData.Id();
    // Compared rather than subtracted, because the difference of two unsigned ids may not fit an
    // int.
    return ia == ib ? 0 : ia < ib ? -1 : 1;
}

void InteriorUIController::Sort()
{
    std::stable_sort(interiorStockItemControllerList.begin(), interiorStockItemControllerList.end(),
                     [](const auto& ra, const auto& rb) {
                         auto* a = ra.Get();
                         auto* b = rb.Get();
                         // References to destroyed cells go to the end. Two of them compare as
                         // equal, which keeps the order valid for std::stable_sort.
                         if (!a || !b) return a != nullptr;
                         // The first comparison that is not 0 decides: a default paper, then a
                         // marked item 7, then the unmarked items 2 and 5.
                         for (auto compare : {CompareDefaultPaperId, CompareNotice, CompareItemId})
                             if (int c = compare(*a, *b)) return c < 0;
                         return false;
                     });
    // Moving the cells to the end one after another leaves the siblings in the order of the list.
    for (auto* c : Cells()) c->Owner()->SetAsLastSibling();
}

void InteriorUIController::OnMainTabChanged()
{
    auto* tabs = mainTabButtonGroup.Get();
    if (!tabs) return;
    // A negative index, cast as it is, would become a huge number and open the search branch; it
    // is taken as tab 0 instead.
    size_t t = static_cast<size_t>(std::max(0, tabs->CurrentTabIndex()));
    // The main tabs run parallel to subTypeGroups, and an index beyond them means the search tab.
    if (t < subTypeGroups.size()) {
        for (size_t i = 0; i < subTypeGroups.size(); ++i)
            if (auto* g = subTypeGroups[i].Get()) g->Owner()->SetActive(i == t);
        if (auto* g = subTypeGroups[t].Get()) g->ChangeTab(0, false, false);
        // The whole group is filtered here directly, to match sub tab 0, without relying on that
        // tab's own change action.
        if (t < tabTypes.size()) FilterInteriorType(tabTypes[t]);
        if (auto* s = searchTab.Get()) s->SetActive(false);
        if (auto* h = hashTagGroup.Get()) h->Hide();
    } else {
        // The search starts with the tags that are enabled in the group at this moment; without a
        // tag group the cells stay as they were.
        if (auto* h = hashTagGroup.Get()) FilterInteriorHashTagIds(h->GetEnableHashTagIds(), h->IsAndSearch());
        for (auto& g : subTypeGroups)
            if (g) g->Owner()->SetActive(false);
        if (auto* s = searchTab.Get()) s->SetActive(true);
    }
    // Notice marks may have changed since the last sort, so the order is renewed with each main
    // tab change.
    Sort();
}

void InteriorUIController::OnSubTabChanged(size_t group)
{
    if (group >= subTypeGroups.size() || group >= tabTypes.size()) return;
    auto* tabs = subTypeGroups[group].Get();
    if (!tabs) return;
    int k = tabs->CurrentTabIndex();
    // Sub tab 0, and also a tab without a type of its own, shows the whole group. Sub tab 2
    // filters by the type at index 1.
    if (k <= 0 || static_cast<size_t>(k) > tabTypes[group].size())
        FilterInteriorType(tabTypes[group]);
    else
        FilterInteriorType({tabTypes[group][static_cast<size_t>(k - 1)]});
}

/* ------------------------------------------------------------ buttons */

void InteriorUIController::OnCommitButton()
{
    auto* editing = InteriorCreator::EditingItem();
    auto* creator = Creator();
    if (!editing || !creator) return;
    // The place sound only when the item could be placed.
    if (!editing->IsFixable()) return;
    creator->Commit(editing);
    // Deselecting comes last, since Commit needs the item that is being edited.
    creator->SelectEditingItem(nullptr);
    Play(placeSoundInfo);
}

void InteriorUIController::OnStockButton()
{
    auto* editing = InteriorCreator::EditingItem();
    auto* creator = Creator();
    if (!editing || !creator) return;
    Play(storageSoundInfo);
    creator->Stock(editing);
    creator->SelectEditingItem(nullptr);
}

void InteriorUIController::ReplaceFloorPaper(std::uint32_t id) { ReplacePaper(kFloor, id); }
void InteriorUIController::ReplaceWallPaper(std::uint32_t id) { ReplacePaper(kWall, id); }
void InteriorUIController::ReplaceCeilPaper(std::uint32_t id) { ReplacePaper(kCeil, id); }

void InteriorUIController::ReplacePaper(int kind, std::uint32_t id)
{
    // The click is heard even if the replacement below turns out to change nothing.
    PlayButton(&CommonButtonSounds::pushButtonSe);
    auto* creator = Creator();
    if (!creator) return;
    // Papers belong to one area, the one whose tab is selected; without area tabs that is area 0.
    int area = areaTabButtonGroup ? areaTabButtonGroup->CurrentTabIndex() : 0;
    // Gives the three replace calls one form: no record stands for the default paper, old receives
    // the id of the replaced paper, and false means that nothing was changed.
    auto replace = [&](std::optional<InteriorCreator::PlacedItem> record, std::uint32_t& old) {
        switch (kind) {
        case kFloor: return creator->ReplaceFloorPaper(std::move(record), area, old);
        case kWall: return creator->ReplaceWallPaper(std::move(record), area, old);
        default: return creator->ReplaceCeilPaper(std::move(record), area, old);
        }
    };
    std::uint32_t oldId = 0;
    if (id == InteriorItemMaster::DefaultPaperId) {
        if (!replace(std::nullopt, oldId)) return;
        // An old id of 0 was the default paper, which has no stock count to refresh.
        if (oldId != 0) InitializeUserStockItems(oldId);
        RefreshCost();
        return;
    }
    // A paper without a stocked instance changes nothing (its cell is not usable then).
    TN::Network::ItemListInteriorsResponseBody::Item owned;
    if (!InteriorCreator::responseUserInteriorItems().TryGetNotPlaceItem(id, owned)) return;
    InteriorCreator::PlacedItem record{id, owned.usrItemId, area, 0, 0, 0};
    if (!replace(record, oldId)) return;
    // Both cells need new numbers: one instance of the old paper is free again and one of the new
    // paper is in use. With 2 of 3 left, the new paper's cell goes to 1 of 3.
    if (oldId != 0) InitializeUserStockItems(oldId);
    InitializeUserStockItems(id);
    // Papers cost like objects: the total shown follows the change.
    RefreshCost();
}

void InteriorUIController::OnReturnButton()
{
    PlayButton(&CommonButtonSounds::noButtonSe);
    auto* creator = Creator();
    // The item in hand is committed before IsDirty is asked, so the question in the window takes
    // it into account.
    if (auto* editing = InteriorCreator::EditingItem(); editing && creator) {
        creator->Commit(editing);
        creator->SelectEditingItem(nullptr);
    }
    auto* window = cancelReturnWindow.Get();
    if (!window) return;
    window->SetTitle(kTitle);
    window->SetDescription(creator && creator->IsDirty() ? kDirtyQuestion : kCleanQuestion);
    // The answer is handled by the close listener from Awake; nothing is left or loaded here.
    window->Open();
}

void InteriorUIController::OnEnterButton()
{
    PlayButton(&CommonButtonSounds::yesButtonSe);
    auto* creator = Creator();
    if (!creator) return;
    // Unlike OnCommitButton this does not ask IsFixable first; the IsAllItemFixed test further
    // down decides whether saving may go on.
    if (auto* editing = InteriorCreator::EditingItem()) {
        creator->Commit(editing);
        creator->SelectEditingItem(nullptr);
    }
    int total = InteriorCreator::GetUserItemTotalCost();
    // Reaching the limit exactly is allowed: 500 of 500 passes and 501 opens the cost window. The
    // cost is tested before the placement, so one press opens at most one window.
    if (InteriorCreator::Cost() < total) {
        if (auto* w = costOverWindow.Get()) {
            if (auto* cost = w->CostUI()) cost->SetCost(total, InteriorCreator::Cost());
            w->Open();
        }
        return;
    }
    if (!creator->IsAllItemFixed()) {
        if (auto* w = interiorErrorWindow.Get()) w->Open();
        return;
    }
    // Saving starts only from the Yes answer, through the listener added in Awake.
    if (auto* w = editCompleteWindow.Get()) {
        w->SetTitle(kTitle);
        w->SetDescription(kSaveQuestion);
        w->Open();
    }
}

engine::Task<void> InteriorUIController::Save()
{
    auto& stock = InteriorCreator::responseUserInteriorItems();
    // Stays Success when the stock has no types: the request is skipped and the screen still goes
    // to Home.
    auto code = TN::Network::SceneResultCode::Success;
    std::optional<TN::Network::RoomSettingResponseBody> response;
    if (stock.GetTypeNum() > 0) {
        auto* hub = Common::Instance();
        auto* network = hub ? hub->Network() : nullptr;
        if (network) response = co_await network->RoomSettingRequestAsync(stock.CreateRoomSettingRequest());
        // A missing network and a missing response are both treated as an error.
        code = response ? response->sceneCode : TN::Network::SceneResultCode::Error;
    }
    engine::Ref<InteriorWindow> window = editCompleteWindow;
    // The condition holds its own copy of the window's Ref, and a window that no longer exists
    // counts as closed. The scene change waits for this on success and failure alike.
    auto bounded2 = engine::WaitUntil([window] { return !window || window->IsClosed(); },
        engine::WaitBound(kWindowWaitSeconds, engine::DelayType::Unscaled, "保存の確認ウィンドウが閉じる"));
    co_await bounded2;
    if (code != TN::Network::SceneResultCode::Success) {
        Common::ReturnToTitle();
        co_return;
    }
    // There is no response when the request was skipped; the user data and the scene argument are
    // then left alone.
    if (auto* hub = Common::Instance(); hub && response) {
        hub->UpdateUserDataFromResponse(response->param);
        // Set before LoadScene, so the rank-up flag is in place when Home starts.
        hub->SetSceneArgument(Home::SceneArgument{response->param.isFanrankUp});
    }
    Common::LoadScene("Home", true, true);
}
