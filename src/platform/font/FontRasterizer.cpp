/*
 * Turns a face name, pixel size and style into an opened font, then measures characters and paints
 * their 8-bit coverage. Create maps the name to a family, lets fontconfig choose a file, maps that
 * file or joins a live mapping of it, and opens a FreeType face over the memory. Advance and
 * Render both go through Load, so measured and painted widths agree; Draw builds on Render. The
 * FreeType library, the registry of mapped files and the weak table behind Shared are common to
 * the whole process. Teardown releases the face first, then its hold on the mapping, and the
 * library last.
 */
#include "platform/font/FontRasterizer.h"

#include "platform/device/ThirdPartyAllocationScope.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace platform {
namespace {

// One FreeType library for the process; FreeType objects are used from the main thread only, the
// mutex guards creation and destruction.
std::mutex& LibraryMutex() {
    static std::mutex m;
    return m;
}
FT_Library& Library() {
    static FT_Library lib = nullptr;
    return lib;
}
int& LibraryUsers() {
    static int n = 0;
    return n;
}

std::string AsciiLower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The installed font file fontconfig picks for a family, weight and slant.
bool MatchFont(const std::string& family, bool bold, bool italic, std::string& file, int& index, int& weight, int& slant) {
    // fontconfig loads its configuration once and keeps it for the whole run.
    wf::ThirdPartyAllocationScope fontconfig;
    // fontconfig answers with the nearest installed font rather than failing on an unknown family,
    // so the match's weight and slant go back to the caller for comparison with the request.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before the match: the first applies the configured rules, the
    // second fills in properties still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* path = nullptr;
    FcPatternGetString(match, FC_FILE, 0, &path);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    file = path ? reinterpret_cast<const char*>(path) : "";
    FcPatternDestroy(match);
    return !file.empty();
}

} // namespace

// A font file mapped read-only, shared by every face that reads it.
struct FontRasterizer::MappedFile {
    ~MappedFile() {
        if (data)
            munmap(data, size);
    }
    void* data = nullptr;
    size_t size = 0;
};

namespace {

struct FileRegistry {
    std::mutex mutex;
    // Held as void because MappedFile is a private type of FontRasterizer. Weak, so the registry
    // keeps no file mapped; an expired entry stays and is filled again when its path is next
    // opened.
    std::map<std::string, std::weak_ptr<void>> files; // path -> its MappedFile
    int mapped = 0;
};
FileRegistry& Files() {
    static FileRegistry* r = new FileRegistry(); // lives past every static that may still hold a face
    return *r;
}

} // namespace

struct FontRasterizer::Impl {
    std::shared_ptr<MappedFile> file;
    FT_Face face = nullptr;
    // Advances measured so far (loading a hinted glyph is costly, and texts are measured a character at a
    // time): the first 256 code points in a table (-1 not yet measured), the others in a map.
    std::array<int, 256> latin;
    std::unordered_map<char32_t, int> others;
    Impl() { latin.fill(-1); }
};

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xEA >> 4 is 14, so three bytes. EA B5 B4 then builds
        // 0x0A, 0x2B5 and 0xAD74, six bits per following byte. Length 0 marks a byte that cannot
        // start a character.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((t & 0xC0) != 0x80)
                ok = false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Only the lead byte is consumed, so a valid character right behind a broken one survives:
        // C3 41 gives U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

std::string FontRasterizer::SubstituteFamily(const std::string& face) {
    static const struct {
        const char* name;
        const char* family;
    } kMap[] = {
        {"gulim", "NanumGothic"},       {"굴림", "NanumGothic"},
        {"gulimche", "NanumGothicCoding"}, {"굴림체", "NanumGothicCoding"},
        {"dotum", "NanumGothic"},       {"돋움", "NanumGothic"},
        {"dotumche", "NanumGothicCoding"}, {"돋움체", "NanumGothicCoding"},
        {"batang", "NanumMyeongjo"},    {"바탕", "NanumMyeongjo"},
        {"batangche", "NanumMyeongjo"}, {"바탕체", "NanumMyeongjo"},
        {"arial", "Liberation Sans"},
    };
    const std::string key = AsciiLower(face);
    for (const auto& m : kMap)
        if (key == m.name)
            return m.family;
    return face.empty() ? std::string("NanumGothic") : face;
}

std::unique_ptr<FontRasterizer> FontRasterizer::Create(const std::string& faceName, int emPixels, bool bold,
                                                       bool italic) {
    if (emPixels <= 0 || emPixels > 1024)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(LibraryMutex());
        // The first user starts the library. A failed start returns before the count goes up, as
        // no object exists to give that use back.
        if (!Library() && FT_Init_FreeType(&Library()) != 0) {
            Library() = nullptr;
            return nullptr;
        }
        ++LibraryUsers();
    }
    // From here the object holds one use of the library, which its destructor gives back.
    std::unique_ptr<FontRasterizer> r(new FontRasterizer());
    r->impl_ = std::make_unique<Impl>();

    // These values stand when the match lacks the property, since fontconfig then leaves the
    // argument untouched.
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (!MatchFont(SubstituteFamily(faceName), bold, italic, r->file_, index, weight, slant))
        return nullptr; // the destructor gives the library back
    {
        // One mapping of the file for every face of it: a face that maps its own file costs the file's
        // resident pages once more per face.
        FileRegistry& files = Files();
        std::lock_guard<std::mutex> lock(files.mutex);
        std::weak_ptr<void>& known = files.files[r->file_];
        r->impl_->file = std::static_pointer_cast<MappedFile>(known.lock());
        if (!r->impl_->file) {
            const int fd = open(r->file_.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat st {};
            if (fd < 0)
                return nullptr;
            void* data = fstat(fd, &st) == 0 && st.st_size > 0
                             ? mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                             : MAP_FAILED;
            close(fd);
            if (data == MAP_FAILED)
                return nullptr;
            auto* mapped = new MappedFile{};
            mapped->data = data;
            mapped->size = size_t(st.st_size);
            ++files.mapped;
            // The deleter locks the registry, so the last reference must not be dropped by a
            // thread that already holds that mutex.
            r->impl_->file = std::shared_ptr<MappedFile>(mapped, [](MappedFile* m) {
                FileRegistry& registry = Files();
                std::lock_guard<std::mutex> guard(registry.mutex);
                --registry.mapped;
                delete m;
            });
            known = r->impl_->file;
        }
    }
    // FreeType reads from the mapping without copying it, so impl_->file has to stay until
    // FT_Done_Face.
    if (FT_New_Memory_Face(Library(), static_cast<const FT_Byte*>(r->impl_->file->data), FT_Long(r->impl_->file->size),
                           index, &r->impl_->face) != 0) {
        r->impl_->face = nullptr;
        return nullptr;
    }
    FT_Face face = r->impl_->face;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(emPixels)) != 0)
        return nullptr;
    // Style is imitated only where the match lacks it: with bold requested, a regular weight (80)
    // is below demibold (180) and gets thickened, while a real bold (200) is left alone.
    r->emboldenSynthetic_ = bold && weight < FC_WEIGHT_DEMIBOLD;
    r->obliqueSynthetic_ = italic && slant == FC_SLANT_ROMAN;
    // Metrics come in 64ths of a pixel and are rounded up: 1000 becomes (1000 + 63) >> 6 = 16. The
    // descender is negative below the baseline, hence the sign change.
    r->ascent_ = int((face->size->metrics.ascender + 63) >> 6);
    r->descent_ = int((-face->size->metrics.descender + 63) >> 6);
    return r;
}

std::shared_ptr<FontRasterizer> FontRasterizer::Shared(const std::string& faceName, int emPixels, bool bold,
                                                       bool italic) {
    using Key = std::tuple<std::string, int, bool, bool>;
    static std::map<Key, std::weak_ptr<FontRasterizer>>* known = new std::map<Key, std::weak_ptr<FontRasterizer>>();
    // The name is keyed in lower case but before substitution, so gulim and dotum get separate
    // rasterizers. A failed Create leaves the slot empty, and the next call tries again.
    std::weak_ptr<FontRasterizer>& slot = (*known)[Key{AsciiLower(faceName), emPixels, bold, italic}];
    if (std::shared_ptr<FontRasterizer> r = slot.lock())
        return r;
    std::shared_ptr<FontRasterizer> made = Create(faceName, emPixels, bold, italic);
    slot = made;
    return made;
}

int FontRasterizer::MappedFileCount() {
    FileRegistry& files = Files();
    std::lock_guard<std::mutex> lock(files.mutex);
    return files.mapped;
}

FontRasterizer::~FontRasterizer() {
    if (!impl_)
        return;
    // This mutex is held while the file's deleter takes the registry mutex; taking the two in the
    // opposite order elsewhere could deadlock.
    std::lock_guard<std::mutex> lock(LibraryMutex());
    if (impl_->face)
        FT_Done_Face(impl_->face);
    impl_->file.reset(); // after the face that reads it
    if (--LibraryUsers() == 0 && Library()) {
        FT_Done_FreeType(Library());
        Library() = nullptr;
    }
}

// Leaves the glyph in the face's slot, replacing the one before. A character the face lacks has
// index 0 and loads the font's missing-glyph shape.
bool FontRasterizer::Load(char32_t cp) {
    FT_Face face = impl_->face;
    const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(cp));
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0)
        return false;
    // Only outlines are altered; embedded bitmaps stay as they are. This happens before the
    // callers read the advance, which emboldening widens.
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (emboldenSynthetic_)
            FT_GlyphSlot_Embolden(face->glyph);
        if (obliqueSynthetic_)
            FT_GlyphSlot_Oblique(face->glyph);
    }
    return true;
}

int FontRasterizer::Advance(char32_t cp) {
    if (!impl_ || !impl_->face)
        return 0;
    int* known = nullptr;
    if (cp < impl_->latin.size()) {
        known = &impl_->latin[cp];
    } else if (const auto it = impl_->others.find(cp); it != impl_->others.end()) {
        return it->second;
    }
    if (known && *known >= 0)
        return *known;
    // Rounded to the nearest pixel: 415 gives 6 and 416 gives 7. A failed load is stored as 0, so
    // it is not tried again.
    const int advance = Load(cp) ? int((impl_->face->glyph->advance.x + 32) >> 6) : 0;
    if (known)
        *known = advance;
    else
        impl_->others.emplace(cp, advance);
    return advance;
}

bool FontRasterizer::Render(char32_t cp, Glyph& out) {
    out = Glyph{};
    if (!impl_ || !impl_->face || !Load(cp))
        return false;
    FT_GlyphSlot slot = impl_->face->glyph;
    out.advance = int((slot->advance.x + 32) >> 6);
    // If rasterizing fails, the advance is kept and the size stays 0, so Draw paints nothing but
    // the text still moves on.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return true;
    const FT_Bitmap& bm = slot->bitmap;
    out.left = slot->bitmap_left;
    // bitmap_top counts up from the baseline while top counts down from the cell's top: with an
    // ascent of 16 and a bitmap_top of 12, the first row lies 4 rows down.
    out.top = ascent_ - slot->bitmap_top;
    out.width = int(bm.width);
    out.height = int(bm.rows);
    out.pitch = bm.pitch;
    out.coverage = bm.buffer;
    return true;
}

int FontRasterizer::Draw(char32_t cp, int x, int y, uint8_t* bitmap, int width, int height, int pitch) {
    Glyph g;
    if (!Render(cp, g))
        return 0;
    const int left = x + g.left;
    const int top = y + g.top;
    for (int row = 0; row < g.height; ++row) {
        const int ty = top + row;
        if (ty < 0 || ty >= height)
            continue;
        const uint8_t* src = g.coverage + row * g.pitch;
        for (int col = 0; col < g.width; ++col) {
            // Clipped per pixel, since a glyph may start outside the bitmap: x = 0 with left = -1
            // drops column 0 and puts column 1 at pixel 0.
            const int tx = left + col;
            if (tx < 0 || tx >= width)
                continue;
            uint8_t& dst = bitmap[size_t(ty) * size_t(pitch) + size_t(tx)];
            dst = std::max(dst, src[col]);
        }
    }
    return g.advance;
}

} // namespace platform
