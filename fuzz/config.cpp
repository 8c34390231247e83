// config.ini: every key the program reads, in the sections it uses.
#include <cstring>

#include "fuzzsupport.h"
#include "platform/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TMemoryFile file;
    file.Set(data, size);
    // The keys the program reads, a key that ends in a blank and the empty
    // key, in the named section, the unnamed one and another case.
    const struct {
        const char* section;
        const char* key;
    } lookups[] = {{"global", "RESOLUTION"}, {"GLOBAL", "audio"}, {"global", " AUDIO"},
                   {nullptr, "FULLSCREEN"}, {"", ""}, {"Global", "DIRECTX"}};
    for (const auto& l : lookups) {
        std::optional<std::string> value = ReadValue(file.Path(), l.section, l.key);
        if (value) {
            // A value comes from one cleaned line.
            size_t n = value->size();
            FUZZ_CHECK(n < 1024);
            FUZZ_CHECK(value->find_first_of(";\n") == std::string::npos);
            FUZZ_CHECK(n == 0 || (value->back() != ' ' && value->back() != '\t'));
        }
    }
    FUZZ_CHECK(!GetConfig(file.Path(), "global", "JOYSTICK", "1").empty());
    return 0;
}
