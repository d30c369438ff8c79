# Script mode: writes OUTPUT, a C++ source holding the bytes of INPUT as kResource_<NAME>.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}\n#include <cstddef>\nnamespace wzt::embedded {\nextern const unsigned char kResource_${NAME}[];\nextern const std::size_t kResourceSize_${NAME};\nconst unsigned char kResource_${NAME}[] = {\n${bytes}0x00};\nconst std::size_t kResourceSize_${NAME} = ${size};\n}\n")
