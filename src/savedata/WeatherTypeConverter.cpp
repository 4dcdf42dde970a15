#include "savedata/WeatherTypeConverter.h"

#include "engine/platform/Log.h"

namespace TN::Data {
namespace {

using S = SimplifiedWeatherType;

// Every known code with its display kind, by code. Freezing rain and squalls
// count as rain, sleet and mixed rain and snow as snow, the other atmosphere
// codes as clouds.
struct Row {
    int code;
    S kind;
};
constexpr Row kTable[] = {
    {200, S::Thunderstorm}, {201, S::Thunderstorm}, {202, S::HeavyThunderstorm}, {210, S::Thunderstorm},
    {211, S::Thunderstorm}, {212, S::HeavyThunderstorm}, {221, S::Thunderstorm}, {230, S::Thunderstorm},
    {231, S::Thunderstorm}, {232, S::HeavyThunderstorm}, {300, S::Drizzle}, {301, S::Drizzle},
    {302, S::Drizzle}, {310, S::Drizzle}, {311, S::Drizzle}, {312, S::Drizzle}, {313, S::Drizzle},
    {314, S::Drizzle}, {321, S::Drizzle}, {500, S::Rain}, {501, S::Rain}, {502, S::HeavyRain},
    {503, S::HeavyRain}, {504, S::HeavyRain}, {511, S::Rain}, {520, S::Rain}, {521, S::Rain},
    {522, S::HeavyRain}, {531, S::Rain}, {600, S::Snow}, {601, S::Snow}, {602, S::HeavySnow}, {611, S::Snow},
    {612, S::Snow}, {613, S::Snow}, {615, S::Snow}, {616, S::Snow}, {620, S::Snow}, {621, S::Snow},
    {622, S::HeavySnow}, {701, S::Clouds}, {711, S::Clouds}, {721, S::Clouds}, {731, S::Clouds},
    {741, S::Clouds}, {751, S::Clouds}, {761, S::Clouds}, {762, S::Clouds}, {771, S::Rain}, {781, S::Clouds},
    {800, S::ClearSky}, {801, S::Clouds}, {802, S::Clouds}, {803, S::Clouds}, {804, S::Clouds},
};

}  // namespace

SimplifiedWeatherType WeatherTypeConverter::Convert(WeatherType weather)
{
    const int code = static_cast<int>(weather);
    for (const Row& row : kTable)
        if (row.code == code) return row.kind;
    engine::Log::Error("不明な天気情報");
    return S::None;
}

}  // namespace TN::Data
