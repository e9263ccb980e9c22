/*
 * Turns requested names into the keys under which CR4Mng looks up objects, so spellings differing
 * only in case share one object, and logs why Add refused one.
 */
#include "R4Base/resource/CR4MngLog.h"

#include "R4Base/log/CLogWriter.h"
#include "platform/base/Dbcs.h"

namespace r4mng {

std::string KeyOf(const std::string& name) { return platform::DbcsLower(name); }

void LogNullObject() { CLogWriter::Write("CR4Mng::Add - Null object pointer"); }
void LogNullFileName() { CLogWriter::Write("CR4Mng::Add - Null object file name"); }
void LogDuplicatedPointer() { CLogWriter::Write("CR4Mng::Add - Duplicated object pointer"); }
void LogDuplicatedFileName() { CLogWriter::Write("CR4Mng::Add - duplicated object's file name."); }

} // namespace r4mng
