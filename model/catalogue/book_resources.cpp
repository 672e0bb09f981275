// The current book's resource folder.
#include "model/catalogue/book_resources.h"

#include "engine/core/run_context.h"

namespace Kestrava::GameData {
namespace {

struct Folder {
    std::string path = "Tome 1/";
};

// Hands out the run's own string by reference, so path() and SetPath share it; until the first
// SetPath it holds the default.
std::string& current() {
    static engine::RunScoped<Folder> folder;
    return folder.get().path;
}

}  // namespace

const std::string& BookResources::path() { return current(); }

void BookResources::SetPath(std::string path) { current() = std::move(path); }

}  // namespace Kestrava::GameData
