/*
 * Looks up a message text by id in a fixed table and returns it in the user's language, with
 * English for languages that have no column.
 */
#include "launcher/app/LauncherStrings.h"

#include "platform/base/CodePage.h"

namespace launcher {

namespace {
// The texts are positional: each row must list English, Korean, Chinese in this order.
struct Entry {
    int id;
    const char* english;
    const char* korean;
    const char* chinese;
};

constexpr Entry kEntries[] = {
    {103, "Failed to initialize Windows socket.", "Windows 소켓 초기화에 실패하였습니다.", "Windows SOCKET初始化失敗."},
    {105, "Wyrmfall", "Wyrmfall", "Wyrmfall"},
    {119, "Failed to initialize internet.", "인터넷 초기화에 실패하였습니다.", "網路初始化失敗."},
    {120, "Failed to connect FTP.", "FTP 서버에 접속할 수 없습니다.", "無法連接FTP伺服器."},
    {122, "Failed to download patch file. Retry?", "파일을 다운로드 받지 못하였습니다. 다시 시도하시겠습니까?",
     "檔案未能下載.要重新嘗試嗎?"},
};
} // namespace

std::string LauncherString(int id)
{
    // Only the low 16 bits hold the language id: 0x10412 becomes 0x0412, which is 1042.
    const int lang = platform::UserDefaultLangId() & 0xFFFF;
    for (const auto& e : kEntries) {
        if (e.id != id)
            continue;
        if (lang == 1042)
            return e.korean;
        if (lang == 1028)
            return e.chinese;
        return e.english;
    }
    return {};
}

} // namespace launcher
