#include "R4Base/tables/CR4TableBaseImpl.h"

#include "R4Base/files/FileReader.h"
#include "R4Base/log/CLogWriter.h"
#include "R4Base/tables/TableScrambler.h"
#include "platform/base/Paths.h"

#include <cstring>
#include <memory>

namespace {

std::size_t AlignUp(std::size_t value, std::size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Alignment of a code's member in the record: its width for 1, 2 and 4 bytes, else 8.
std::size_t AlignmentOf(std::int32_t code)
{
    const std::size_t width = TableCellWidth(code);
    return width != 0 && width < 8 ? width : 8;
}

bool ReadInt32(const std::uint8_t* data, std::size_t size, std::size_t& at, std::int32_t& value)
{
    if (size - at < 4)
        return false;
    std::memcpy(&value, data + at, 4);
    at += 4;
    return true;
}

} // namespace

std::size_t CR4TableBaseImpl::SizeOf(std::int32_t code)
{
    // A text member is a std::string, which the format counts as 32 bytes.
    return code == TBL_TEXT ? 32 : TableCellWidth(code);
}

std::size_t CR4TableBaseImpl::FileWidthOf(std::int32_t code)
{
    return code == TBL_TEXT ? 4 : SizeOf(code);
}

bool CR4TableBaseImpl::MakeOffsetTable(const std::vector<std::int32_t>& types, std::size_t recordAlignment,
                                       std::vector<std::size_t>& offsets)
{
    offsets.clear();
    if (types.empty())
        return false;
    offsets.resize(types.size() + 1);
    offsets[0] = 0;
    for (std::size_t i = 1; i < types.size(); ++i) {
        const std::size_t align = std::min(recordAlignment, AlignmentOf(types[i]));
        offsets[i] = AlignUp(offsets[i - 1] + SizeOf(types[i - 1]), align);
    }
    offsets[types.size()] = AlignUp(offsets[types.size() - 1] + SizeOf(types.back()), recordAlignment);
    return true;
}

bool CR4TableBaseImpl::ReadData(File& file, std::int32_t code, void* dst)
{
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 9:
        file.Read(dst, static_cast<std::int64_t>(TableCellWidth(code)));
        return true;
    case 7: {
        auto& text = *static_cast<std::string*>(dst);
        std::int32_t length = 0;
        file.Read(&length, 4);
        if (length <= 0 || length > file.Remaining()) {
            // Nothing readable: an empty text, as a failed read leaves it.
            text.clear();
            return true;
        }
        text.resize(static_cast<std::size_t>(length));
        file.Read(text.data(), length);
        return true;
    }
    default:
        return false;
    }
}

bool CR4TableBaseImpl::ReadHeader(const std::uint8_t* data, std::size_t size, const TableLayout& layout, Header& out)
{
    std::size_t at = 0;
    std::int32_t columnCount = 0;
    if (!ReadInt32(data, size, at, columnCount) || columnCount <= 0 ||
        static_cast<std::size_t>(columnCount) > (size - at) / 4)
        return false;
    out.types.resize(static_cast<std::size_t>(columnCount));
    std::memcpy(out.types.data(), data + at, out.types.size() * 4);
    at += out.types.size() * 4;

    // The format's own check: the layout arithmetic over the file's codes gives the record size, and
    // the key comes first.
    std::vector<std::size_t> offsets;
    MakeOffsetTable(out.types, layout.alignment, offsets);
    if (offsets.back() != layout.recordSize || out.types.front() != TBL_KEY)
        return false;
    // And every column that carries bytes has the width of its member, in order, so no cell can be
    // copied over a member of another kind.
    std::size_t next = 0;
    std::size_t minRowBytes = 0;
    for (const std::int32_t code : out.types) {
        const std::size_t width = SizeOf(code);
        if (width == 0)
            continue;
        if (next == layout.columns.size() || SizeOf(layout.columns[next].code) != width)
            return false;
        ++next;
        minRowBytes += FileWidthOf(code);
    }
    if (next != layout.columns.size())
        return false;

    if (!ReadInt32(data, size, at, out.rowCount) || out.rowCount < 0)
        return false;
    if (static_cast<std::uint64_t>(out.rowCount) * minRowBytes > size - at)
        return false;
    out.rowsAt = at;
    return true;
}

bool CR4TableBaseImpl::BytesOf(File& file, std::vector<std::uint8_t>& copy, const std::uint8_t*& data,
                               std::size_t& size)
{
    if (auto* reader = dynamic_cast<FileReader*>(&file); reader && reader->Data()) {
        data = reinterpret_cast<const std::uint8_t*>(reader->Data()) + reader->Tell();
        size = static_cast<std::size_t>(reader->Remaining());
        return true;
    }
    const std::int64_t remaining = file.Remaining();
    if (remaining <= 0)
        return false;
    copy.resize(static_cast<std::size_t>(remaining));
    std::int64_t got = 0;
    file.Read(copy.data(), remaining, &got);
    copy.resize(static_cast<std::size_t>(got));
    data = copy.data();
    size = copy.size();
    return true;
}

bool CR4TableBaseImpl::LoadFromFile(const std::string& fileName)
{
    if (fileName.empty())
        return false;
    FileReader reader;
    if (!reader.Open(platform::WidenPath(fileName))) {
        WriteLog("R4TableBase - Can't open file(read) File Handle error ({})", fileName);
        return false;
    }
    return LoadFromStoredBytes(reader.Data(), static_cast<std::size_t>(reader.Size()), fileName);
}

bool CR4TableBaseImpl::LoadFromStoredBytes(const void* data, std::size_t size, const std::string& nameForLog)
{
    // Every byte is written by the unscrambling, so the buffer is not cleared first.
    const std::unique_ptr<std::uint8_t[]> plain(new std::uint8_t[size]);
    TableScrambler::Unscramble(static_cast<const std::uint8_t*>(data), plain.get(), size);
    FileReader memory;
    memory.OpenMemory(plain.get(), size);  // an empty buffer stays closed; Load then refuses it
    const bool ok = Load(memory);
    if (!ok)
        WriteLog("R4TableBase - incorrect table ({})", nameForLog);
    return ok;
}
