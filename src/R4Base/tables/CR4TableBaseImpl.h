#pragma once
// The non-template part of every data table: reading a .tbl file (unscrambled in memory, never
// through a temporary file, so read-only data folders and several clients in one folder work), the
// layout arithmetic and the cell reader.
//
// Unscrambled file (little-endian): int32 column count n; n int32 type codes; int32 row count m;
// m rows of n cells packed without gaps. A text cell is an int32 length L and L bytes when L > 0
// (L <= 0: empty text, nothing follows). Bytes after the last row are ignored.
#include "R4Base/tables/TableLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class File;

class CR4TableBaseImpl {
public:
    virtual ~CR4TableBaseImpl() = default;

    // Loads the table from a stored (scrambled) file. The name is used as given, relative to the
    // working directory. An empty name gives false without a log line; an unopenable file logs
    // "R4TableBase - Can't open file(read) File Handle error (name)", a refused table
    // "R4TableBase - incorrect table (name)".
    bool LoadFromFile(const std::string& fileName);
    // The same for stored bytes already in memory (name only used in the log line).
    bool LoadFromStoredBytes(const void* data, std::size_t size, const std::string& nameForLog);

    // Empties the table, then reads an unscrambled table from the file's current position.
    // On any refusal (bad header, layout that does not match the record, counts or lengths running
    // past the data) the table is left empty and false returned.
    virtual bool Load(File& file) = 0;

    // Reads one cell of the given code into the member at dst (a std::string for code 7). False for
    // an unknown code (nothing read), true otherwise whatever the read gave: a cell that cannot be
    // read leaves the member unchanged. Kept for callers that read single cells from a File.
    static bool ReadData(File& file, std::int32_t code, void* dst);
    // The member width of a code: 1, 2, 4, 32 for a text, 8; 0 for any other code.
    static std::size_t SizeOf(std::int32_t code);
    // The width of a code's cell in the file, not counting a text's bytes (4 for its length).
    static std::size_t FileWidthOf(std::int32_t code);
    // Offsets of the columns in a record of the given alignment, and the record size as the last of
    // n + 1 entries. False (offsets emptied) when there are no columns.
    static bool MakeOffsetTable(const std::vector<std::int32_t>& types, std::size_t recordAlignment,
                                std::vector<std::size_t>& offsets);

protected:
    // Shared by the template: checks the header read from [data, data + size) against the layout.
    // On success sets rows, the row count, and the position of the first row.
    struct Header {
        std::vector<std::int32_t> types;
        std::int32_t rowCount = 0;
        std::size_t rowsAt = 0;
    };
    static bool ReadHeader(const std::uint8_t* data, std::size_t size, const TableLayout& layout, Header& out);
    // Where to parse a File from: the bytes of a memory-backed reader in place, else a copy.
    static bool BytesOf(File& file, std::vector<std::uint8_t>& copy, const std::uint8_t*& data, std::size_t& size);
};
