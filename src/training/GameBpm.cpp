#include "training/GameBpm.h"

void GameBpm::Initialize(std::shared_ptr<const std::vector<Bpm>> bpm,
                         engine::Ref<engine::audio::AudioSource> audioSource, engine::audio::AudioClipPtr clip)
{
    beatCount_ = 0;
    nextBpmIndex_ = 0;
    bpm_ = std::move(bpm);
    audioSource_ = audioSource;
    audioClip_ = std::move(clip);
}

void GameBpm::ResetData()
{
    beatCount_ = 0;
    nextBpmIndex_ = 0;
}

float GameBpm::GetBgmTime() const
{
    auto* source = audioSource_.Get();
    if (!source || !audioClip_ || audioClip_->Samples() <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(source->TimeSamples()) / static_cast<double>(audioClip_->Samples()) *
                              audioClip_->Length());
}

void GameBpm::Step()
{
    if (!bpm_ || !audioClip_) return;
    float bgmTime = GetBgmTime();
    if (bgmTime == 0.0f) return;  // not started, stopped, at the start, or the source is gone
    const auto& records = *bpm_;

    // At most one record becomes current per frame.
    if (nextBpmIndex_ < static_cast<int>(records.size())) {
        const Bpm& next = records[static_cast<size_t>(nextBpmIndex_)];
        if (static_cast<float>(next.Time) / 1000.0f <= static_cast<float>(audioSource_->Time())) {
            Bpm record = next;  // a handler may hand over a new list
            beatCount_ = 0;
            ++nextBpmIndex_;
            ChangedBpm.Invoke(record);
            if (!bpm_ || !audioSource_) return;
        }
    }

    // At most one beat per frame; a boundary met exactly waits for the next.
    if (nextBpmIndex_ < 1 || nextBpmIndex_ > static_cast<int>(bpm_->size())) return;
    Bpm current = (*bpm_)[static_cast<size_t>(nextBpmIndex_ - 1)];
    if (!(current.BpmValue > 0)) return;  // no beat without a tempo
    float elapsed = bgmTime - static_cast<float>(current.Time) / 1000.0f;
    float beatLength = static_cast<float>(60.0 / current.BpmValue);
    if (elapsed / beatLength > static_cast<float>(beatCount_)) {
        ++beatCount_;
        BeatTiming.Invoke(current);
    }
}
