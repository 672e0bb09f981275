// Reading BMFont text descriptors.
#include "render/text/bitmap_font_loader.h"

#include <filesystem>
#include <map>
#include <stdexcept>

#include "framework/storage/vo_file.h"

namespace VoTech {
namespace {

// Turns descriptor text into a BitmapFont one line at a time: NextLine cuts a line,
// DescriptorRecord splits it, and the tag picks the reader that fills the font. Lines with another
// tag are passed over without an error. Pages wait in a map, and the line metrics stay unscaled
// until the whole text is read, so records may come in any order. Both file functions check and
// read the file, then hand its text to LoadFontFromText.
constexpr std::int32_t kLastCodePoint = 0x10FFFF;

// The next line of the text (line ends "\n", "\r" and "\r\n"); false at the end.
bool NextLine(std::string_view text, std::size_t& position, std::string_view& line) {
    // A break at the very end opens no further line: "a\n" gives only "a", while "a\n\nb" gives
    // "a", an empty line and "b".
    if (position >= text.size()) return false;
    std::size_t end = text.find_first_of("\r\n", position);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(position, end - position);
    position = end;
    // "\r\n" must count as one break, or the line numbers in errors would run ahead. In "a\r\nb"
    // the position goes from 1 to 3.
    if (position < text.size() && text[position] == '\r') {
        ++position;
        if (position < text.size() && text[position] == '\n') ++position;
    } else if (position < text.size()) {
        ++position;
    }
    return true;
}

// Reads the first `needed` entries and ignores further ones: "1,2,3,4,5" with 4 needed gives 1 to
// 4. A missing key reads as one empty entry, so the count check refuses it. An empty entry among
// enough others, as in "1,,3,4", passes the count and throws in ParseInt instead.
std::vector<std::int32_t> ParseList(const DescriptorRecord& record, std::string_view key, std::size_t needed) {
    std::string value = record.GetNamedString(key);
    // These views point into `value`, which must stay unchanged while they are in use.
    std::vector<std::string_view> entries;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = value.find(',', start);
        entries.push_back(
            std::string_view(value).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (entries.size() < needed)
        throw BitmapFontError("\"" + std::string(key) + "\" needs " + std::to_string(needed) +
                              " comma-separated entries: \"" + value + "\"");
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < needed; ++i) out.push_back(DescriptorRecord::ParseInt(entries[i], key));
    return out;
}

char32_t ReadCode(const DescriptorRecord& record, std::string_view key) {
    std::int32_t code = record.GetNamedInt(key);
    // The test comes before the cast, because -1 would turn into a huge unsigned code.
    if (code < 0 || code > kLastCodePoint)
        throw BitmapFontError("\"" + std::string(key) + "\" is not a Unicode character code: " + std::to_string(code));
    return static_cast<char32_t>(code);
}

float Scaled(float value, float scale) { return scale == 1.0f ? value : value * scale; }

// Nothing here is scaled. A missing number throws, since its empty text is no whole number, but a
// missing "face" or "charset" just leaves an empty string.
void ReadInfo(const DescriptorRecord& r, BitmapFont& font) {
    font.FamilyName = r.GetNamedString("face");
    font.FontSize = r.GetNamedInt("size");
    font.Bold = r.GetNamedBool("bold");
    font.Italic = r.GetNamedBool("italic");
    font.Charset = r.GetNamedString("charset");
    font.Unicode = r.GetNamedBool("unicode");
    font.StretchedHeight = static_cast<float>(r.GetNamedInt("stretchH"));
    font.Smoothed = r.GetNamedBool("smooth");
    font.SuperSampling = r.GetNamedInt("aa");
    std::vector<std::int32_t> padding = ParseList(r, "padding", 4);
    // The descriptor lists top, right, bottom, left, which is not the member order of
    // BitmapFontPadding, so each side is set by name: "1,2,3,4" gives Right 2 and Left 4.
    font.Padding.Top = static_cast<float>(padding[0]);
    font.Padding.Right = static_cast<float>(padding[1]);
    font.Padding.Bottom = static_cast<float>(padding[2]);
    font.Padding.Left = static_cast<float>(padding[3]);
    std::vector<std::int32_t> spacing = ParseList(r, "spacing", 2);
    font.Spacing = {static_cast<float>(spacing[0]), static_cast<float>(spacing[1])};
    font.OutlineSize = r.GetNamedInt("outline");
}

// LineHeight and BaseHeight are stored raw here and scaled at the end of LoadFontFromText.
// TextureSize stays in pixels because glyph bounds are divided by it to get texture coordinates.
void ReadCommon(const DescriptorRecord& r, BitmapFont& font) {
    font.LineHeight = static_cast<float>(r.GetNamedInt("lineHeight"));
    font.BaseHeight = static_cast<float>(r.GetNamedInt("base"));
    font.TextureSize = IntVector2(r.GetNamedInt("scaleW"), r.GetNamedInt("scaleH"));
    font.Packed = r.GetNamedBool("packed");
    font.AlphaChannel = r.GetNamedInt("alphaChnl");
    font.RedChannel = r.GetNamedInt("redChnl");
    font.GreenChannel = r.GetNamedInt("greenChnl");
    font.BlueChannel = r.GetNamedInt("blueChnl");
}

Character ReadChar(const DescriptorRecord& r, float xExtraSpace, float scale) {
    char32_t code = ReadCode(r, "id");
    std::int32_t x = r.GetNamedInt("x"), y = r.GetNamedInt("y");
    std::int32_t width = r.GetNamedInt("width"), height = r.GetNamedInt("height");
    std::int32_t xoffset = r.GetNamedInt("xoffset"), yoffset = r.GetNamedInt("yoffset");
    std::int32_t xadvance = r.GetNamedInt("xadvance");
    std::int32_t page = r.GetNamedInt("page"), channel = r.GetNamedInt("chnl");
    Character c;
    c.Channel = channel;
    // Bounds keep the pixel size for texture lookup, while Width and Height below hold the same
    // size scaled for placement.
    c.Bounds = IntRect(x, y, width, height);
    c.Offset = {Scaled(static_cast<float>(xoffset), scale), Scaled(static_cast<float>(yoffset), scale)};
    c.Width = Scaled(static_cast<float>(width), scale);
    c.Height = Scaled(static_cast<float>(height), scale);
    c.Char = code;
    c.TexturePage = page;
    // The extra space is scaled along with the advance: xadvance 10, extra 2 and scale 0.5 give 6.
    c.XAdvance = Scaled(static_cast<float>(xadvance) + xExtraSpace, scale);
    return c;
}

std::string Quote(std::string_view line) {
    constexpr std::size_t kShown = 60;
    if (line.size() <= kShown) return "\"" + std::string(line) + "\"";
    return "\"" + std::string(line.substr(0, kShown)) + "…\"";
}

}  // namespace

// Any unreadable record ends the load with an exception, so a caller gets a complete font or none.
std::shared_ptr<BitmapFont> BitmapFontLoader::LoadFontFromText(std::string_view text, float xExtraSpace, float scale) {
    auto font = std::make_shared<BitmapFont>();
    // Ordered by id, which gives BitmapFont::Pages its increasing order and exposes repeated ids.
    // An index in Pages need not equal the id: ids 0 and 2 end up at 0 and 1.
    std::map<std::int32_t, Page> pages;
    std::size_t position = 0;
    std::string_view line;
    int number = 0;
    while (NextLine(text, position, line)) {
        // Counted before blank lines are skipped, so the number in an error matches the text,
        // starting at 1.
        ++number;
        DescriptorRecord record(line);
        if (record.empty()) continue;
        std::string_view tag = record.tag();
        try {
            // Tags must match exactly, unlike keys, which match in any letter case.
            if (tag == "info") {
                ReadInfo(record, *font);
            } else if (tag == "common") {
                ReadCommon(record, *font);
            } else if (tag == "page") {
                Page page{record.GetNamedString("file"), record.GetNamedInt("id")};
                if (!pages.emplace(page.Id, page).second)
                    throw BitmapFontError("page " + std::to_string(page.Id) + " is given twice");
            } else if (tag == "char") {
                Character c = ReadChar(record, xExtraSpace, scale);
                if (!font->Characters.emplace(c.Char, c).second)
                    throw BitmapFontError("character " + std::to_string(static_cast<std::uint32_t>(c.Char)) +
                                          " is given twice");
            } else if (tag == "kerning") {
                char32_t first = ReadCode(record, "first"), second = ReadCode(record, "second");
                // The key order is the one GetKerning looks up: first is the previous character,
                // second the current one.
                float amount = Scaled(static_cast<float>(record.GetNamedInt("amount")), scale);
                // A repeated pair keeps its first amount.
                font->Kernings.emplace(BitmapFont::KerningKey{first, second}, amount);
            }
        } catch (const BitmapFontError& e) {
            // The readers know only the key and its value, so the line number and the start of the
            // line are added here.
            throw BitmapFontError("bitmap font descriptor, line " + std::to_string(number) + " " + Quote(line) + ": " +
                                  e.what());
        }
    }
    for (auto& [id, page] : pages) font->Pages.push_back(page);
    // Scaled once after the loop, so a repeated "common" record cannot scale them twice. Without
    // such a record they stay 0.
    font->LineHeight = Scaled(font->LineHeight, scale);
    font->BaseHeight = Scaled(font->BaseHeight, scale);
    return font;
}

std::shared_ptr<BitmapFont> BitmapFontLoader::LoadFontFromFile(const std::string& fileName) {
    if (fileName.empty()) throw std::invalid_argument("File name not specified");
    std::error_code ec;
    // With an error code, a path that cannot be examined counts as missing and does not raise a
    // filesystem exception. Folders are refused too.
    if (!std::filesystem::is_regular_file(fileName, ec)) throw BitmapFontError("Cannot find file '" + fileName + "'");
    std::optional<std::string> text = VoFile::ReadAllText(fileName);
    // The file can still fail to read after the check above.
    if (!text) throw BitmapFontError("Cannot find file '" + fileName + "'");
    std::size_t position = 0;
    std::string_view first;
    // The test looks at the very first line, so an empty file or one that opens with a blank line
    // is refused even if an "info" record follows.
    if (NextLine(*text, position, first) && first.starts_with("info ")) return LoadFontFromText(*text, 0, 1);
    throw BitmapFontError("Unknown file format.");
}

// Does not ask for a leading "info" line, so an empty file gives a font without pages or glyphs.
std::shared_ptr<BitmapFont> BitmapFontLoader::LoadFontFromTextFile(const std::string& fileName) {
    if (fileName.empty()) throw std::invalid_argument("File name not specified");
    std::error_code ec;
    std::optional<std::string> text;
    if (std::filesystem::is_regular_file(fileName, ec)) text = VoFile::ReadAllText(fileName);
    if (!text) throw BitmapFontError("Cannot find file '" + fileName + "'");
    return LoadFontFromText(*text, 0, 1);
}

}  // namespace VoTech
