// The first campaign's comics: the opening story told over three pages on the way from a new game to the
// world map (scene "comics_start"), and the closing one over two pages on the way back to the main menu once
// the campaign is won (scene "comics_end").
#pragma once

#include <string>

#include "engine/core/field_set.h"
#include "engine/core/routine.h"
#include "shell/comics/comics_screen.h"

namespace Kestrava::Tome1 {

class ComicsScreen1 final : public Kestrava::ComicsScreen {
public:
    static constexpr const char* BattleMusic = "Music/Battle";

    void Fields(engine::FieldSet& f) override;
    void Start() override;

    std::string frame1, frame2, frame3;

private:
    engine::Routine Story();
};

class ComicsScreen2 final : public Kestrava::ComicsScreen {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;

    engine::Template bigChatPrototype;
    std::string frame1, frame2;

private:
    engine::Routine Story();
};

}  // namespace Kestrava::Tome1
