#pragma once
// Folds the server's weather codes into the ten display kinds.

#include "savedata/Enums.h"

namespace TN::Data {

class WeatherTypeConverter {
public:
    // A code outside the known ones gives None and logs "不明な天気情報" as an error.
    static SimplifiedWeatherType Convert(WeatherType weather);
};

}  // namespace TN::Data
