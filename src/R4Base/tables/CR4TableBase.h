#pragma once
// A data table: rows of record type T in a map keyed by the first column (a 4-byte unsigned key).
// Rows are read-only after loading; pointers from Find stay valid until the table is emptied.
// Loading never throws on a bad file and never allocates more than the data can fill.
#include "R4Base/files/File.h"
#include "R4Base/tables/CR4TableBaseImpl.h"

#include <cstring>
#include <map>

template <typename T>
class CR4TableBase : public CR4TableBaseImpl {
public:
    using Record = T;

    CR4TableBase() = default;
    ~CR4TableBase() override { Clear(); }

    // The row whose key equals key, or null.
    const T* Find(std::uint32_t key) const
    {
        const auto it = m_rows.find(key);
        return it == m_rows.end() ? nullptr : &it->second;
    }
    // The same row for the few callers that rewrite a loaded row in place (item names that carry the own
    // character's name).
    T* FindToEdit(std::uint32_t key)
    {
        const auto it = m_rows.find(key);
        return it == m_rows.end() ? nullptr : &it->second;
    }
    void Clear()
    {
        m_types.clear();
        m_rows.clear();
        m_generation = ++s_generations;
    }
    bool Load(File& file) override;

    // Column offsets for this record type's alignment; see CR4TableBaseImpl::MakeOffsetTable.
    bool MakeOffsetTable(const std::vector<std::int32_t>& types, std::vector<std::size_t>& offsets) const
    {
        return CR4TableBaseImpl::MakeOffsetTable(types, T::Layout().alignment, offsets);
    }

    // Rows in ascending key order (tables walked from the lowest key).
    const std::map<std::uint32_t, T>& Rows() const { return m_rows; }
    std::size_t Count() const { return m_rows.size(); }
    bool Empty() const { return m_rows.empty(); }
    // The type codes of the last loaded file.
    const std::vector<std::int32_t>& ColumnTypes() const { return m_types; }
    // Changes whenever the rows are emptied or loaded again, and no two tables of a record type share one:
    // an index built over the rows stays valid while the generation it was built for is the table's.
    std::uint64_t Generation() const { return m_generation; }

private:
    static inline std::uint64_t s_generations = 0;
    std::vector<std::int32_t> m_types;
    std::map<std::uint32_t, T> m_rows;
    std::uint64_t m_generation = ++s_generations;
};

template <typename T>
bool CR4TableBase<T>::Load(File& file)
{
    Clear();
    std::vector<std::uint8_t> copy;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    if (!BytesOf(file, copy, data, size))
        return false;

    const TableLayout& layout = T::Layout();
    Header header;
    if (!ReadHeader(data, size, layout, header))
        return false;

    // One plan entry per column that carries bytes; columns of unknown codes occupy nothing.
    struct Cell {
        std::size_t width;  // 0: text
        std::size_t offset;
    };
    std::vector<Cell> plan;
    plan.reserve(layout.columns.size());
    for (const TableColumn& c : layout.columns)
        plan.push_back({c.code == TBL_TEXT ? 0 : FileWidthOf(c.code), c.offset});

    // The record is not reset between rows: it starts in its default state and each row overwrites
    // its cells. The first row with a key wins.
    T record{};
    char* const base = reinterpret_cast<char*>(&record);
    const std::size_t keyOffset = layout.columns.front().offset;
    const std::uint8_t* p = data + header.rowsAt;
    const std::uint8_t* const end = data + size;
    for (std::int32_t r = 0; r < header.rowCount; ++r) {
        for (const Cell& cell : plan) {
            if (cell.width != 0) {
                if (static_cast<std::size_t>(end - p) < cell.width) {
                    Clear();
                    return false;
                }
                std::memcpy(base + cell.offset, p, cell.width);
                p += cell.width;
                continue;
            }
            // A record smaller than a string holds no text column (the layout check saw to that);
            // leaving the branch out there keeps the compiler from reasoning about it.
            if constexpr (sizeof(T) < sizeof(std::string)) {
                Clear();
                return false;
            }
            std::int32_t length = 0;
            if (end - p < 4) {
                Clear();
                return false;
            }
            std::memcpy(&length, p, 4);
            p += 4;
            auto& text = *reinterpret_cast<std::string*>(base + cell.offset);
            if (length <= 0) {
                text.clear();
                continue;
            }
            if (static_cast<std::size_t>(end - p) < static_cast<std::size_t>(length)) {
                Clear();
                return false;
            }
            text.assign(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
            p += length;
        }
        std::uint32_t key = 0;
        std::memcpy(&key, base + keyOffset, sizeof key);
        // Files are usually sorted by key: append at the end without a search when they are.
        if (m_rows.empty() || m_rows.rbegin()->first < key)
            m_rows.emplace_hint(m_rows.end(), key, record);
        else
            m_rows.try_emplace(key, record);
    }
    m_types = std::move(header.types);
    file.Seek(static_cast<std::int64_t>(p - data), FILE_CURRENT_ORIGIN);
    return true;
}
