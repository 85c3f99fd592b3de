#pragma once

#include <string_view>

namespace vellum {

// Takes one name "(" value ")" token off the front of text: name and value
// get its trimmed parts and text becomes the trimmed rest, a view into the
// same characters, so taking every token of a text costs one pass over it.
// When the first "(" has no matching ")" (or there is none), one message
// goes to the error log and all three become empty. The message is
// "No matching ')' in:", CR LF, four spaces and the text from its first "("
// (the whole text when it has none); a quote longer than 60 characters is
// cut to its first 57 followed by "...", so one bad record cannot flood
// the log. A ")" before any "(" throws the invalid-argument error and
// changes nothing. Any length of text is taken apart.
void NextToken(std::u16string_view& text, std::u16string_view& name, std::u16string_view& value);
// The same rules over 8-bit text, one byte a code unit, as a picture file
// holds it; the message quotes each byte as the code unit of its value.
void NextToken(std::string_view& text, std::string_view& name, std::string_view& value);

} // namespace vellum
