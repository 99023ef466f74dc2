// Bytes written as text: base64 with the standard alphabet and padding, as
// sealed secrets are stored and data URIs (a logo inside a page) carry them.
#pragma once

#include <string>
#include <string_view>

std::string Base64(std::string_view bytes);
