#pragma once
// The shared enumerations of the player data, the server messages and the
// screens. All are 32-bit signed; on the wire and in save files they travel as
// their integer values (a value without a name is kept as it came).

#include <cstdint>

namespace TN::Data {

enum class CatId : std::int32_t {
    None = -1,  // no favourite
    Tove = 0,
    Orla = 1,
    Nanse = 2,
    Pell = 3,
    Kelda = 4,
};

// The order in which status arrays are indexed.
enum class StatusType : std::int32_t {
    Vocal = 0,
    Performance = 1,
    Teamwork = 2,
    Mental = 3,
    Intelligence = 4,
};

// Also the index of the chart among a song's charts.
enum class LiveDifficulty : std::int32_t {
    Normal = 0,
    Hard = 1,
};

enum class StoryType : std::int32_t {
    Main = 0,
    Present_Item = 1,
    Present_Grade = 2,
    Event = 3,
};

enum class PresentItemType : std::int32_t {
    Coin = 0,
    Item = 1,      // a gift item
    Interior = 2,  // an interior item
    Stamp = 3,
    Frame = 4,
    NTicket = 5,   // tickets
};

// Flags: one bit per tutorial step done; combine with |.
enum class TutorialStepType : std::int32_t {
    None = 0,
    IntroductionAdv = 1,  // the introduction story
    Home = 2,
    Interior = 4,
    Training = 8,
    Live = 16,
    Shop = 32,
};

constexpr TutorialStepType operator|(TutorialStepType a, TutorialStepType b)
{
    return static_cast<TutorialStepType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr TutorialStepType operator&(TutorialStepType a, TutorialStepType b)
{
    return static_cast<TutorialStepType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr TutorialStepType& operator|=(TutorialStepType& a, TutorialStepType b) { return a = a | b; }
// True when every flag of step is in set.
constexpr bool HasFlag(TutorialStepType set, TutorialStepType step) { return (set & step) == step; }

// The outcome of a training.
enum class ResultType : std::int32_t {
    Failed = 0,
    Success = 1,
    GreatSuccess = 2,
};

// Weather condition codes as the server passes them on.
enum class WeatherType : std::int32_t {
    ThunderstormWithLightRain = 200,
    ThunderstormWithRain = 201,
    ThunderstormWithHeavyRain = 202,
    LightThunderstorm = 210,
    Thunderstorm = 211,
    HeavyThunderstorm = 212,
    RaggedThunderstorm = 221,
    ThunderstormWithLightDrizzle = 230,
    ThunderstormWithDrizzle = 231,
    ThunderstormWithHeavyDrizzle = 232,
    LightIntensityDrizzle = 300,
    Drizzle = 301,
    HeavyIntensityDrizzle = 302,
    LightIntensityDrizzleRain = 310,
    DrizzleRain = 311,
    HeavyIntensityDrizzleRain = 312,
    ShowerRainAndDrizzle = 313,
    HeavyShowerRainAndDrizzle = 314,
    ShowerDrizzle = 321,
    LightRain = 500,
    ModerateRain = 501,
    HeavyIntensityRain = 502,
    VeryHeavyRain = 503,
    ExtremeRain = 504,
    FreezingRain = 511,
    LightIntensityShowerRain = 520,
    ShowerRain = 521,
    HeavyIntensityShowerRain = 522,
    RaggedShowerRain = 531,
    LightSnow = 600,
    Snow = 601,
    HeavySnow = 602,
    Sleet = 611,
    LightShowerSleet = 612,
    ShowerSleet = 613,
    LightRainAndSnow = 615,
    RainAndSnow = 616,
    LightShowerSnow = 620,
    ShowerSnow = 621,
    HeavyShowerSnow = 622,
    Mist = 701,
    Smoke = 711,
    Haze = 721,
    SandDustWhirls = 731,
    Fog = 741,
    Sand = 751,
    Dust = 761,
    VolcanicAsh = 762,
    Squalls = 771,
    Tornado = 781,
    ClearSky = 800,
    FewClouds = 801,
    ScatteredClouds = 802,
    BrokenClouds = 803,
    OvercastClouds = 804,
};

// The ten display kinds of the weather.
enum class SimplifiedWeatherType : std::int32_t {
    None = 0,
    HeavyThunderstorm = 1,
    Thunderstorm = 2,
    Rain = 3,
    HeavyRain = 4,
    Drizzle = 5,
    Snow = 6,
    HeavySnow = 7,
    Clouds = 8,
    ClearSky = 9,
};

}  // namespace TN::Data
