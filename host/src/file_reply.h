#pragma once
// Replies that send a file from disk: opened once, then read in pieces while the reply goes
// out, so a client that reads slowly never makes the host hold the file whole.

#include <filesystem>
#include <memory>
#include <string>

#include "http_message.h"
#include "platform/platform.h"

namespace vaelmoor {

// The file as a reply body, or null when it is not a regular file that can be read. `stamp`,
// when given, gets the size and time of change of the file that was opened.
std::shared_ptr<http::BodySource> openFileSource(const std::filesystem::path& path,
                                                 platform::FileStamp* stamp = nullptr);

// 200 with the file as the body.
void fileReply(http::Response& res, std::shared_ptr<http::BodySource> source,
               const std::string& contentType);

}  // namespace vaelmoor
