// The current book's resource folder.
#include "model/catalogue/book_resources.h"

namespace Kestrava::GameData {
namespace {

std::string& current() {
    static std::string path = "Tome 1/";
    return path;
}

}  // namespace

const std::string& BookResources::path() { return current(); }

void BookResources::SetPath(std::string path) { current() = std::move(path); }

}  // namespace Kestrava::GameData
