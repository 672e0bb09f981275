// The first campaign's book screen: makes the first book current, keeps only the languages the campaign is
// written in, and opens the main curtain over the "loader" scene.
#pragma once

#include <string>
#include <vector>

#include "shell/startup/startup_screens.h"

namespace Kestrava::Tome1 {

class LoaderBookScreen final : public Kestrava::LoaderBookScreen {
public:
    void Fields(engine::FieldSet& f) override { f("allowedLanguages", allowedLanguages); }

    std::vector<std::string> allowedLanguages;

protected:
    void OnCreated() override;
};

}  // namespace Kestrava::Tome1
