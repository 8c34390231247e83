// The instruction templates: read from their text file and composed with
// operands of every kind.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "game/model/exercise.h"

namespace {

void Compose(const char* templ) {
    static const int32_t operands[][2] = {{1, 1}, {3, 1}, {1, 12}, {-7, 0}, {INT32_MIN, INT32_MAX}};
    for (const auto& o : operands) {
        std::string text = ComposeInstruction(templ, o[0], o[1]);
        // Every operand marker is replaced (numbers never start with A or B).
        FUZZ_CHECK(text.find("%A") == std::string::npos && text.find("%B") == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TMemoryFile file;
    file.Set(data, size);
    LoadExerciseTexts(file.Path());
    for (int op = -1; op <= 5; ++op) Compose(ExerciseTemplate(op));
    ReleaseExerciseTexts();
    FUZZ_CHECK(*ExerciseTemplate(0) == 0);
    // The whole input as one template, however long.
    std::string whole(reinterpret_cast<const char*>(data), size);
    Compose(whole.c_str());
    return 0;
}
