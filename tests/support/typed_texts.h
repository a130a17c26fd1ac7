#pragma once

// Texts a user may type as a formula, beyond ASCII, and the message each
// must get wherever it was typed: the Custom dialog on every platform, the
// command line, the page's address. The character is shown as typed, a
// control or bidirectional one as U+XXXX, a byte that is not UTF-8 in hex.

struct TypedText {
  const char* text;
  const char* message;
};

inline constexpr TypedText typedTexts[] = {
    {"2\u03BA+s", "at column 2: unexpected character \"\u03BA\""},
    {"\u00E9", "at column 1: unexpected character \"\u00E9\""},
    {"\u221As", "at column 1: unexpected character \"\u221A\""},
    {"s*\U0001F600", "at column 3: unexpected character \"\U0001F600\""},
    {"s\u202E+1", "at column 2: unexpected character \"U+202E\""},
    {"1+\u0085", "at column 3: unexpected character \"U+0085\""},
    {"s\xE9", "at column 2: unexpected character 0xE9"},  // Windows-1252's é
};
