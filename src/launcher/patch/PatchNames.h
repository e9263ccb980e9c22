#pragma once
// Names and addresses of patch files: which names the launcher accepts from the server, and how the
// update host, the remote folder and a name become a URL.
#include <cstdint>
#include <string>

namespace launcher {

// True when the host is an HTTP(S) base URL ("http://" or "https://", any case); FTP otherwise.
bool IsHttpHost(const std::string& host);

// A name the launcher will download and store: a plain file name (no '/', '\', ':', control
// characters or leading dot), at most 200 bytes, ending in ".zip" in any case. Such a name can never
// be Server.ini, Option.ini, a program or a folder.
bool IsAcceptablePatchName(const std::string& name);

// base URL without trailing '/', then "/" + folder without trailing '/' (nothing for an empty or
// "/" folder), then "/" + name. Characters that a URL cannot carry as they are get %-escaped.
std::string BuildHttpUrl(const std::string& host, const std::string& folder, const std::string& name);

// "ftp://host:port/folder/name", the folder's own slashes kept.
std::string BuildFtpUrl(const std::string& host, std::uint16_t port, const std::string& folder, const std::string& name);

} // namespace launcher
