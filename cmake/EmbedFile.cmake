# Writes OUTPUT: a byte array holding INPUT and an accessor embedded_<STEM>().
# The array is unsigned: UTF-8 bytes above 0x7F do not fit a narrowing-checked char initialiser.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT}
"#include <string_view>\n"
"namespace veltora {\n"
"namespace { constexpr unsigned char kData[] = {${bytes} 0}; }\n"
"std::string_view embedded_${STEM}() { return {reinterpret_cast<const char*>(kData), sizeof(kData) - 1}; }\n"
"}\n")
