#pragma once
// The shared records of the mini-game framework: the session status, the
// scene arguments that lead into a game and out of it to the result, the
// per-game common data of a level asset, the common sound set and the sound
// slot of the musical scale judgement.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Graphic.h"
#include "frame/ISceneArgument.h"
#include "training/MiniGameSceneArgumentDebug.h"
#include "ui/audio/SoundInfo.h"

namespace GeneralDefine {

// The status of one mini-game session.
enum class MiniGameStatus : int {
    Initialize = 0,  // scene loading
    Waiting = 1,     // level ready, waiting for the start
    Playing = 2,     // music running, input judged
    Finish = 3,      // session over
};

}  // namespace GeneralDefine

// The argument of a regular start: written by the start confirmation, read by
// the game scene, the quit button and the hand-off to the result.
struct MiniGameSceneArgument : SceneArgumentRecord<MiniGameSceneArgument> {
    int id = 0;                // training id
    int useDokidoki = 0;       // hearts spent; given back when the player quits
    std::string assetAddress;  // the level asset, also the game's scene group name
    int numberOfPlays = 0;     // earlier plays; the how-to-play window opens at 0
};

// The argument of the training result screen, written when a game ends.
struct TrainingResultSceneArgument : SceneArgumentRecord<TrainingResultSceneArgument> {
    int id = 0;                   // training id
    int useDokidoki = 0;          // hearts spent
    int score = 0;                // good count
    float scorePercentage = 0;    // good / max x 100, from the integers (a whole share is exact)
};

// The part of every game's level asset that the session core reads.
struct MiniGameCommonData {
    struct HowToPlay {
        std::string title;  // carried
        std::shared_ptr<const engine::ui::Sprite> explanatoryImage;
        std::string explanatoryText;
    };
    int version = 0;  // carried
    engine::audio::AudioClipPtr bgm;
    std::shared_ptr<const std::vector<std::byte>> levelFileData;  // one mini-game level file
    std::shared_ptr<const engine::ui::Sprite> background;
    std::vector<HowToPlay> howToPlays;  // only the first is shown
};

// The sound set shared by every game (asset "MiniGameCommonSound").
struct MiniGameCommonSound {
    SoundInfo startSound;
    SoundInfo finishSound;
    SoundInfo tempoUpSound;
    SoundInfo countdownSound;
    SoundInfo greatSuccessSound;
};

// A sound slot of the musical scale judgement; its user sets and reads it.
class MiniGameSeInfo {
public:
    engine::audio::AudioClipPtr seClip;
    int ArrayNum() const { return arrayNum_; }
    void SetArrayNum(int value) { arrayNum_ = value; }
    bool IsPlay() const { return isPlay_; }
    void SetIsPlay(bool value) { isPlay_ = value; }

private:
    int arrayNum_ = -1;  // the "SE_Game" source playing the clip; -1 none
    bool isPlay_ = false;
};

// Whether the sound can be played: set and holding a clip.
inline bool HasClip(const SoundInfo& sound) { return sound.clip != nullptr; }
