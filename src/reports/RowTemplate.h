// Row templates: the report tables write their rows through literal
// templates. In a template "!" is a one-character text field (the first
// character of its value); a backslash, n blanks and a backslash are a text
// field of n + 2 characters (the value left-aligned, cut to the field or padded
// with blanks); a run of n "#" is a number field of n characters (the value
// right-aligned, padded with blanks on the left, a minus sign taking one place).
// Every other character is copied. The values fill the fields in order; a
// value too wide for its number field is written whole with "%" in front of
// it, and the rest of the row moves right by as much.
#pragma once

#include <initializer_list>
#include <string_view>

#include "screen/Text.h"
#include "state/Phase.h"

namespace seneschal {

// Writes the template at the print position, in the colours in force. A field
// without a value is left blank. Nothing is written past column 40: the part
// of a row that a wide number pushes beyond it is dropped, never wrapped.
void printRowTemplate(Phase& phase, std::string_view rowTemplate,
                      std::initializer_list<MessagePart> values);

}  // namespace seneschal
