#pragma once
// The Content-Security-Policy of every reply: scripts, styles, fonts, images and connections
// from the page's own origin only, nothing may frame the page, no plugins, no <base>. The boot
// page's inline blocks are allowed by their SHA-256 hashes, taken from the page as built, so
// an edit of the page needs no edit here.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vaelmoor {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);
std::string base64(const std::uint8_t* bytes, std::size_t size);

// The contents of the inline <`tag`> blocks of an HTML page (those without a src attribute),
// in order.
std::vector<std::string_view> inlineBlocks(std::string_view html, std::string_view tag);

std::string contentSecurityPolicy(std::string_view indexHtml);

}  // namespace vaelmoor
