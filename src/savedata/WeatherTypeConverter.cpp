#include "savedata/WeatherTypeConverter.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/platform/Log.h"

namespace TN::Data {
namespace {

using S = SimplifiedWeatherType;

// Each display kind with the codes it takes. Freezing rain and squalls count
// as rain, sleet and mixed rain and snow as snow, the other atmosphere codes
// as clouds.
const std::pair<S, std::initializer_list<int>> kTable[] = {
    {S::HeavyThunderstorm, {202, 212, 232}},
    {S::Thunderstorm, {200, 201, 210, 211, 221, 230, 231}},
    {S::Drizzle, {300, 301, 302, 310, 311, 312, 313, 314, 321}},
    {S::Rain, {500, 501, 511, 520, 521, 531, 771}},
    {S::HeavyRain, {502, 503, 504, 522}},
    {S::Snow, {600, 601, 611, 612, 613, 615, 616, 620, 621}},
    {S::HeavySnow, {602, 622}},
    {S::Clouds, {701, 711, 721, 731, 741, 751, 761, 762, 781, 801, 802, 803, 804}},
    {S::ClearSky, {800}},
};

}  // namespace

SimplifiedWeatherType WeatherTypeConverter::Convert(WeatherType weather)
{
    const int code = static_cast<int>(weather);
    for (const auto& [kind, codes] : kTable)
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) return kind;
    engine::Log::Error("不明な天気情報");
    return S::None;
}

}  // namespace TN::Data
