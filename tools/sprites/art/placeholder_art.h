// The placeholder-art generator: every sprite the demo content needs, packed into atlases with their bundles.
// The output is deterministic: running it again gives the same bytes, so the committed files under
// assets/SpriteBundles/ change only when the drawings do.
#pragma once

#include <string>
#include <vector>

namespace Kestrava::Tools {

struct GeneratedFile {
    std::string path;  // relative to the assets folder, for example "SpriteBundles/Atlases/DemoCreatures.png"
    std::vector<unsigned char> bytes;
};

// Every file the generator makes, in a fixed order; false (with the reason) when a sheet cannot be packed.
bool GeneratePlaceholderArt(std::vector<GeneratedFile>& files, std::string* error = nullptr);
// Writes them under the assets folder given; false (with the reason) on the first failure.
bool WritePlaceholderArt(const std::string& assetsFolder, std::string* error = nullptr);

}  // namespace Kestrava::Tools
