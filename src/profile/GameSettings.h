#pragma once
// The settings screen's shared conversions.

class GameSettings {
public:
    // The linear volume 0..1 of a volume step: (1 / maxValue) × currentValue.
    static float VolumeValueConversion(float currentValue, float maxValue)
    {
        return (1.0f / maxValue) * currentValue;
    }
};
