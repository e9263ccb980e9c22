#pragma once
// The launcher's string table: message-box texts in English, Korean and Chinese Traditional, chosen
// by the user's language (1042 Korean, 1028 Chinese, anything else English).
#include <string>

namespace launcher {

enum LauncherStringId : int {
    IDS_SOCKET_INIT_FAILED = 103,
    IDS_REGISTRY_NAME = 105,
    IDS_INTERNET_INIT_FAILED = 119,
    IDS_FTP_CONNECT_FAILED = 120,
    IDS_DOWNLOAD_RETRY = 122,
};

// UTF-8 text of the entry; empty for an unknown id.
std::string LauncherString(int id);

} // namespace launcher
