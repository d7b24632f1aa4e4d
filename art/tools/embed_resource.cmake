# Writes a source file defining program_resources[] with one icon: the bytes of INPUT under ID and,
# when NAME is not empty, also under that name.
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
# One line of 32 bytes at a time keeps the generated file readable.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n    " bytes "${bytes}")
if(NAME STREQUAL "")
  set(name_text "nullptr")
else()
  set(name_text "\"${NAME}\"")
endif()
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.
#include \"resources.h\"

namespace {
const unsigned char icon_bytes[${size}] = {
    ${bytes}
};
}  // namespace

const ProgramResource program_resources[] = {
    {${ID}, ${name_text}, icon_bytes, sizeof icon_bytes},
};
const int program_resource_count = 1;
")
