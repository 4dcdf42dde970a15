#include "training/debug/MiniGameDebug.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "training/MiniGameAutoInput.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameUI.h"
#include "training/dance/DanceGame.h"
#include "training/etiquette/EtiquetteGame.h"
#include "training/ropejump/RopeJumpGame.h"
#include "training/waterfall/WaterfallGame.h"
#include "training/waterfall/WaterfallScene.h"

namespace {

engine::SceneObject* FindObject(const char* name)
{
    auto* e = engine::Engine::Current();
    if (!e) return nullptr;
    for (auto* scene : e->GetSceneManager().LoadedScenes())
        if (auto* object = scene->FindDeep(name)) return object;
    return nullptr;
}

}  // namespace

void MiniGameDebug::Start()
{
    engine::Ref<MiniGameDebug> self(this);
    auto bind = [self](engine::ui::Button* button, engine::Event<> MiniGameDebug::*event) {
        if (button) button->OnClick().Add([self, event] {
            if (auto* d = self.Get()) (d->*event).Invoke();
        });
    };
    bind(startButton.Get(), &MiniGameDebug::OnPressStartButton);
    bind(finishButton.Get(), &MiniGameDebug::OnPressFinishButton);
    bind(exitButton.Get(), &MiniGameDebug::OnPressExitButton);
}

void MiniGameDebug::Update()
{
    auto* manager = miniGameManager.Get();
    auto* scores = manager ? manager->ScoreManager() : nullptr;
    if (!scores) return;
    if (auto* text = goodText.Get()) text->SetText("Good " + std::to_string(scores->GoodCount()));
    if (auto* text = badText.Get()) text->SetText("Bad " + std::to_string(scores->BadCount()));
}

void DanceDebug::Start()
{
    if (auto* object = FindObject("DanceGame")) {
        miniGameManager = engine::Ref<MiniGameManager>(object->GetComponent<MiniGameManager>());
        danceGame = engine::Ref<DanceGame>(object->GetComponent<DanceGame>());
    }
    if (auto* object = FindObject("MiniGameUI")) miniGameUI = engine::Ref<MiniGameUI>(object->GetComponent<MiniGameUI>());
    engine::Ref<DanceDebug> self(this);
    if (auto* panel = miniGameDebug.Get()) {
        panel->miniGameManager = miniGameManager;
        panel->OnPressStartButton.Add([self] {
            if (auto* d = self.Get()) d->StartGameDebug();
        });
        panel->OnPressFinishButton.Add([self] {
            if (auto* d = self.Get(); d && d->danceGame) d->danceGame->GameFinish();
        });
        if (auto* toggle = panel->AutoToggle())
            toggle->OnValueChanged().Add([self](bool on) {
                if (auto* d = self.Get()) d->OnClickAtuoToggle(on);
            });
    }
    if (auto* manager = miniGameManager.Get()) {
        manager->Initialized.Add([self] {
            if (auto* d = self.Get()) d->Initialize();
        });
        if (manager->GetMaxNoteCount() > 0) Initialize();  // the session began before the overlay
    }
}

void DanceDebug::StartGameDebug()
{
    if (auto* ui = miniGameUI.Get())
        if (auto* telop = ui->MiniGameUITelopPart()) telop->DebugStartAnimation();
    if (auto* game = danceGame.Get()) game->Spawn(game->StartGame(0));
}

void DanceDebug::OnClickAtuoToggle(bool isOn)
{
    auto* input = autoInput.Get();
    if (!input) return;
    if (isOn && !swipeListener_) {
        engine::Ref<DanceDebug> self(this);
        swipeListener_ = input->swipedAuto.Add([self](float angle) {
            if (auto* d = self.Get()) d->OnSwipe(angle);
        });
    } else if (!isOn && swipeListener_) {
        input->swipedAuto.Remove(swipeListener_);
        swipeListener_ = 0;
    }
}

void DanceDebug::Initialize()
{
    auto* input = autoInput.Get();
    auto* manager = miniGameManager.Get();
    if (!input || !manager) return;
    input->Initialize(manager->LevelData(), &manager->NotesTime(), manager->GetGameTime());
    input->ResetData();
    auto& swipes = input->SwipeArgument();
    for (int i = 0; i < static_cast<int>(swipes.size()); ++i) {
        auto note = manager->GetGameNote(i);
        swipes[static_cast<size_t>(i)].angle = note.Flag1 ? manager->GetGameNote(note.Prev).Angle : note.Angle;
    }
}

void DanceDebug::OnSwipe(float angle)
{
    auto* game = danceGame.Get();
    if (!game) return;
    game->OnSwiped(angle);
    game->SetIsStopInput(false);
}

/* ------------------------------------------------------------ waterfall */

void WaterfallDebug::Start()
{
    if (auto* object = FindObject("WaterfallTraniningManager"))
        waterfallGame = engine::Ref<WaterfallTrainingGame>(object->GetComponent<WaterfallTrainingGame>());
    if (auto* object = FindObject("WaterfallScene"))
        waterfallTrainingScene = engine::Ref<WaterfallTrainingScene>(object->GetComponent<WaterfallTrainingScene>());
    if (auto* object = FindObject("MiniGameManager"))
        miniGameManager = engine::Ref<MiniGameManager>(object->GetComponent<MiniGameManager>());
    if (auto* object = FindObject("MiniGameUI")) miniGameUI = engine::Ref<MiniGameUI>(object->GetComponent<MiniGameUI>());
    engine::Ref<WaterfallDebug> self(this);
    if (auto* panel = miniGameDebug.Get()) {
        panel->miniGameManager = miniGameManager;
        panel->OnPressStartButton.Add([self] {
            if (auto* d = self.Get()) d->StartGameDebug();
        });
        panel->OnPressFinishButton.Add([self] {
            if (auto* d = self.Get(); d && d->waterfallGame) d->waterfallGame->GameFinish();
        });
        if (auto* toggle = panel->AutoToggle())
            toggle->OnValueChanged().Add([self](bool on) {
                if (auto* d = self.Get()) d->OnClickAtuoToggle(on);
            });
    }
    if (auto* manager = miniGameManager.Get()) {
        manager->Initialized.Add([self] {
            if (auto* d = self.Get()) d->Initialize();
        });
        if (manager->GetMaxNoteCount() > 0) Initialize();
    }
}

void WaterfallDebug::Update()
{
    auto* manager = miniGameManager.Get();
    if (isGameLoop && manager && manager->GetStatus() == GeneralDefine::MiniGameStatus::Finish) StartGameDebug();
}

void WaterfallDebug::StartGameDebug()
{
    if (auto* ui = miniGameUI.Get())
        if (auto* telop = ui->MiniGameUITelopPart()) telop->DebugStartAnimation();
    if (auto* game = waterfallGame.Get()) game->Spawn(game->StartGame(0));
    if (auto* scene = waterfallTrainingScene.Get()) scene->PlayFlowSound(true);
}

void WaterfallDebug::OnClickAtuoToggle(bool isOn)
{
    auto* input = autoInput.Get();
    if (!input) return;
    if (isOn && !pressListener_) {
        engine::Ref<WaterfallDebug> self(this);
        pressListener_ = input->InputedAuto.Add([self](int finger, double time, engine::Vec3 pos) {
            auto* d = self.Get();
            if (d && d->waterfallGame)
                if (auto* cats = d->waterfallGame->Character()) cats->OnPressed(finger, time, pos);
        });
    } else if (!isOn && pressListener_) {
        input->InputedAuto.Remove(pressListener_);
        pressListener_ = 0;
    }
}

void WaterfallDebug::Initialize()
{
    auto* input = autoInput.Get();
    auto* manager = miniGameManager.Get();
    if (!input || !manager) return;
    input->Initialize(manager->LevelData(), &manager->NotesTime(), manager->GetGameTime());
    input->ResetData();
    SetAutoInputPos();
}

void WaterfallDebug::SetAutoInputPos()
{
    auto* input = autoInput.Get();
    auto* manager = miniGameManager.Get();
    auto* game = waterfallGame.Get();
    auto* cats = game ? game->Character() : nullptr;
    auto* lanes = cats ? cats->waterfallLaneRange.Get() : nullptr;
    if (!input || !manager || !lanes) return;
    auto& presses = input->InputArgument();
    for (int i = 0; i < static_cast<int>(presses.size()); ++i) {
        int lane = std::clamp(manager->GetGameNote(i).Lane, 0, WaterfallLaneRange::maxLane - 1);
        const auto& rect = lanes->LaneRange()[static_cast<size_t>(lane)];
        presses[static_cast<size_t>(i)].pos = {rect.x, rect.y, 0};
    }
}

/* ------------------------------------------------------------ etiquette */

void EtiquetteDebug::Start()
{
    if (auto* object = FindObject("EtiquetteGame")) {
        etiquetteGame = engine::Ref<EtiquetteGame>(object->GetComponent<EtiquetteGame>());
        miniGameManager = engine::Ref<MiniGameManager>(object->GetComponent<MiniGameManager>());
    }
    if (auto* object = FindObject("MiniGameUI")) miniGameUI = engine::Ref<MiniGameUI>(object->GetComponent<MiniGameUI>());
    engine::Ref<EtiquetteDebug> self(this);
    if (auto* panel = miniGameDebug.Get()) {
        panel->miniGameManager = miniGameManager;
        panel->OnPressStartButton.Add([self] {
            if (auto* d = self.Get()) d->StartGameDebug();
        });
        panel->OnPressFinishButton.Add([self] {
            if (auto* d = self.Get(); d && d->etiquetteGame) d->etiquetteGame->GameFinish();
        });
        if (auto* toggle = panel->AutoToggle())
            toggle->OnValueChanged().Add([self](bool on) {
                if (auto* d = self.Get()) d->OnClickAtuoToggle(on);
            });
    }
    if (auto* manager = miniGameManager.Get()) {
        manager->Initialized.Add([self] {
            if (auto* d = self.Get()) d->Initialize();
        });
        if (manager->GetMaxNoteCount() > 0) Initialize();
    }
}

void EtiquetteDebug::Update()
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    if (manager->GetStatus() == GeneralDefine::MiniGameStatus::Playing) firstSet_ = false;
    if (manager->GetStatus() != GeneralDefine::MiniGameStatus::Finish) return;
    if (!firstSet_ && etiquetteGame) {
        etiquetteGame->FirstSetting();
        firstSet_ = true;
    }
    if (isGameLoop) StartGameDebug();
}

void EtiquetteDebug::StartGameDebug()
{
    auto* game = etiquetteGame.Get();
    if (!game) return;
    game->Initialize();
    if (auto* ui = miniGameUI.Get())
        if (auto* telop = ui->MiniGameUITelopPart()) telop->DebugStartAnimation();
    game->Spawn(game->StartGame(0));
}

void EtiquetteDebug::OnClickAtuoToggle(bool isOn)
{
    auto* input = autoInput.Get();
    if (!input) return;
    if (isOn && !swipeListener_) {
        engine::Ref<EtiquetteDebug> self(this);
        swipeListener_ = input->swipedAuto.Add([self](float angle) {
            if (auto* d = self.Get()) d->OnSwipe(angle);
        });
    } else if (!isOn && swipeListener_) {
        input->swipedAuto.Remove(swipeListener_);
        swipeListener_ = 0;
    }
}

void EtiquetteDebug::Initialize()
{
    auto* input = autoInput.Get();
    auto* manager = miniGameManager.Get();
    if (!input || !manager) return;
    input->Initialize(manager->LevelData(), &manager->NotesTime(), manager->GetGameTime());
    input->ResetData();
    auto& swipes = input->SwipeArgument();
    for (int i = 0; i < static_cast<int>(swipes.size()); ++i) swipes[static_cast<size_t>(i)].angle = manager->GetCurrentNoteAngle(i);
}

void EtiquetteDebug::OnSwipe(float angle)
{
    auto* game = etiquetteGame.Get();
    if (!game) return;
    game->OnSwiped(angle);
    game->SetInputStop(false);
}

/* ------------------------------------------------------------ rope jump */

void LargeRopeDebug::Start()
{
    if (auto* object = FindObject("MiniGameManager"))
        miniGameManager = engine::Ref<MiniGameManager>(object->GetComponent<MiniGameManager>());
    if (auto* object = FindObject("MainGame")) game = engine::Ref<LargeRopeJumpGame>(object->GetComponent<LargeRopeJumpGame>());
    if (auto* object = FindObject("MiniGameUI")) miniGameUI = engine::Ref<MiniGameUI>(object->GetComponent<MiniGameUI>());
    engine::Ref<LargeRopeDebug> self(this);
    if (auto* panel = miniGameDebug.Get()) {
        panel->miniGameManager = miniGameManager;
        panel->OnPressStartButton.Add([self] {
            if (auto* d = self.Get()) d->StartGameDebug();
        });
        panel->OnPressFinishButton.Add([self] {
            if (auto* d = self.Get(); d && d->game) d->game->GameFinish();
        });
        if (auto* toggle = panel->AutoToggle())
            toggle->OnValueChanged().Add([self](bool on) {
                if (auto* d = self.Get()) d->OnClickAtuoToggle(on);
            });
    }
    if (auto* manager = miniGameManager.Get()) {
        manager->Initialized.Add([self] {
            if (auto* d = self.Get()) d->Initialize();
        });
        if (manager->GetMaxNoteCount() > 0) Initialize();
    }
}

void LargeRopeDebug::Update()
{
    auto* manager = miniGameManager.Get();
    if (!manager || !game) return;
    if (isAutoJump && manager->GetStatus() == GeneralDefine::MiniGameStatus::Playing) game->MoveJump();
    if (isGameLoop && manager->GetStatus() == GeneralDefine::MiniGameStatus::Finish) StartGameDebug();
}

void LargeRopeDebug::StartGameDebug()
{
    if (auto* ui = miniGameUI.Get())
        if (auto* telop = ui->MiniGameUITelopPart()) telop->DebugStartAnimation();
    if (auto* g = game.Get()) g->Spawn(g->StartGame(0));
}

void LargeRopeDebug::OnClickAtuoToggle(bool isOn)
{
    auto* input = autoInput.Get();
    if (!input) return;
    if (isOn && !pressListener_) {
        engine::Ref<LargeRopeDebug> self(this);
        pressListener_ = input->InputedAuto.Add([self](int finger, double time, engine::Vec3 pos) {
            if (auto* d = self.Get(); d && d->game) d->game->OnPressed(finger, time, pos);
        });
    } else if (!isOn && pressListener_) {
        input->InputedAuto.Remove(pressListener_);
        pressListener_ = 0;
    }
}

void LargeRopeDebug::Initialize()
{
    auto* input = autoInput.Get();
    auto* manager = miniGameManager.Get();
    if (!input || !manager) return;
    input->Initialize(manager->LevelData(), &manager->NotesTime(), manager->GetGameTime());
    input->ResetData();
}
