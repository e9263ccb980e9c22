/*
 * Builds a ZIP file from a list of entries through libzip. Entries are added one by one with their
 * Unix modes, and the file itself is written only by the final zip_close, so a failed add drops
 * the whole archive.
 */
#include "tools/launcher_fixtures/PatchArchiveWriter.h"

#include <sys/stat.h>
#include <zip.h>

namespace fixtures {

bool WritePatchArchive(const std::filesystem::path& path, const std::vector<PatchArchiveEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& e : entries) {
        zip_int64_t index = -1;
        if (e.kind == PatchArchiveEntry::Kind::Directory) {
            index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The last argument 0 leaves the bytes with the entry, so entries must stay alive and
            // unchanged until zip_close has read them.
            zip_source_t* source = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
            if (source) {
                index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
                // A successful add takes over the source; after a failed one it still belongs to
                // this function.
                if (index < 0)
                    zip_source_free(source);
            }
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        std::uint32_t mode = e.unixMode;
        if (e.kind == PatchArchiveEntry::Kind::Symlink)
            mode = S_IFLNK | 0777;
        else if (mode != 0)
            mode |= e.kind == PatchArchiveEntry::Kind::Directory ? S_IFDIR : S_IFREG;
        // The Unix mode sits in the upper 16 bits of the attributes: a file with 0644 becomes
        // 0x81A4, stored as 0x81A40000.
        if (mode != 0)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, mode << 16);
    }
    return zip_close(archive) == 0;
}

} // namespace fixtures
