// SDL opens the window system's input method while it starts, in the
// locale the environment names. In a UTF-8 locale that reads the Unicode
// compose table (half a megabyte of text, about 10 ms at every start); the
// program takes Latin-1 text only (names, answers), and the Latin-1 table
// the "C" locale uses is a twenty-fifth of it and composes every Latin-1
// letter from its dead keys the same way. While SDL starts, a hold sets
// LC_ALL to "C"; once it ends, the environment is as it was, so the
// programs the program runs later (the help browser, the report viewer)
// keep the user's locale. SDL puts its own locale back after opening the
// input method, so the program's locale is not touched either.
#pragma once

#include <string>

class TInputLocaleHold {
public:
    TInputLocaleHold();
    ~TInputLocaleHold();
    // Ends the hold early (the destructor does it otherwise).
    void Release();

    TInputLocaleHold(const TInputLocaleHold&) = delete;
    TInputLocaleHold& operator=(const TInputLocaleHold&) = delete;

    static constexpr const char* kLocaleVariable = "LC_ALL";
    static constexpr const char* kLatin1Locale = "C";

private:
    bool held_ = false;
    bool wasSet_ = false;
    std::string before_;
};
