#pragma once
// The non-template half of CR4Mng: the key rule and the refusal lines, so that every instance of
// the template logs the same texts.
#include <string>

namespace r4mng {

// The manager key of a requested name: the name lower-cased as the file-backed objects lower-case
// their file names.
std::string KeyOf(const std::string& name);

void LogNullObject();
void LogNullFileName();
void LogDuplicatedPointer();
void LogDuplicatedFileName();

} // namespace r4mng
