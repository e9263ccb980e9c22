#pragma once
// The column description of a table record: for each column, in file order, its type code and the
// record member it fills. A record type T declares
//     static constexpr std::size_t RecordSize = <size of the record in the table format>;
//     static const TableLayout& Layout();   // built with TableColumns<T>
// The loader accepts a file only when the format's layout arithmetic over the file's codes gives
// RecordSize, the first code is the key code, and every column has the width of the member
// described for it (a text column only ever lands in a std::string).
//
// Column type codes and widths: 1, 2 one byte; 3, 4 two bytes; 5, 6, 8 four bytes; 7 text
// (std::string); 9 eight bytes; any other code nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

enum TableColumnCode : std::int32_t {
    TBL_INT8 = 1,
    TBL_UINT8 = 2,
    TBL_INT16 = 3,
    TBL_UINT16 = 4,
    TBL_INT32 = 5,
    TBL_KEY = 6,  // the 4-byte key column, always first
    TBL_TEXT = 7,
    TBL_FLOAT = 8,
    TBL_INT64 = 9,
};

// The width of a fixed-width code's cell (in the file and in the record); 0 for a text and for any
// code that occupies nothing.
constexpr std::size_t TableCellWidth(std::int32_t code)
{
    switch (code) {
    case 1: case 2: return 1;
    case 3: case 4: return 2;
    case 5: case 6: case 8: return 4;
    case 9: return 8;
    default: return 0;
    }
}

struct TableColumn {
    std::int32_t code;
    std::size_t offset;  // of the member in the C++ record
};

struct TableLayout {
    std::vector<TableColumn> columns;
    std::size_t recordSize = 0;  // the record's size in the table format's layout arithmetic
    std::size_t alignment = 4;   // 8 when the record holds a text or an 8-byte column, else 4
};

// Builds a TableLayout from members of T, checking at compile time that each member fits its code.
template <typename T>
class TableColumns {
public:
    explicit TableColumns(std::size_t recordSize) { m_layout.recordSize = recordSize; }

    template <std::int32_t Code, typename M>
    TableColumns& Col(M T::*member)
    {
        CheckMember<Code, M>();
        Push(Code, OffsetOf(member));
        return *this;
    }

    // N consecutive columns of one code filling an array member.
    template <std::int32_t Code, typename M, std::size_t N>
    TableColumns& Cols(M (T::*member)[N])
    {
        CheckMember<Code, M>();
        const std::size_t base = OffsetOf(member);
        for (std::size_t i = 0; i < N; ++i)
            Push(Code, base + i * sizeof(M));
        return *this;
    }

    operator TableLayout() const { return m_layout; }

private:
    template <std::int32_t Code, typename M>
    static constexpr void CheckMember()
    {
        if constexpr (Code == TBL_TEXT)
            static_assert(std::is_same_v<M, std::string>, "a text column needs a std::string member");
        else {
            static_assert(std::is_trivially_copyable_v<M>, "a fixed-width column needs a plain member");
            constexpr std::size_t width = TableCellWidth(Code);
            static_assert(width != 0, "unknown column code");
            static_assert(sizeof(M) == width, "member width differs from the column code's width");
        }
    }

    template <typename P>
    static std::size_t OffsetOf(P T::*member)
    {
        static const T probe{};
        return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*member)) -
                                        reinterpret_cast<const char*>(&probe));
    }

    void Push(std::int32_t code, std::size_t offset)
    {
        m_layout.columns.push_back({code, offset});
        if (code == TBL_TEXT || code == TBL_INT64)
            m_layout.alignment = 8;
    }

    TableLayout m_layout;
};
