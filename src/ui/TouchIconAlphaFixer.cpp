/*
 * On disable, zeroes the image's alpha, leaving its other channels unchanged.
 */
#include "ui/TouchIconAlphaFixer.h"

#include "engine/ui/Graphic.h"

void TouchIconAlphaFixer::OnDisable()
{
    if (auto* img = image.Get()) {
        auto c = img->GetColor();
        c.a = 0;
        img->SetColor(c);
    }
}
