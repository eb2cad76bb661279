// The files of the web page, served by the server itself and by nothing that
// a client names: the page, its script, and the tables it draws by (the
// window's glyphs and palette, made from the same tables as the window's).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace seneschal {

struct PageFile {
    std::string_view type;
    std::string body;
};

// The file at an address of the server, nothing for none.
[[nodiscard]] std::optional<PageFile> pageFile(std::string_view target);

}  // namespace seneschal
