// The first campaign's main curtain: its background art is cropped to fill the screen, from the middle when
// the screen is narrower than the art and mostly from the bottom (70 % of the cut) when it is wider.
#pragma once

#include "shell/loader.h"

namespace Kestrava::Tome1 {

class LoaderMain final : public Kestrava::LoaderMain {
protected:
    void ConfigureBackground(float newSize) override;
};

}  // namespace Kestrava::Tome1
