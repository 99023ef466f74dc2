// What typing into a masked field gives, as the Qt line edit gives it too:
// what the field shows (empty places blank) and what it reads.
#pragma once

struct InputMaskCase {
  const char* mask;
  const char* typed;
  const char* shown;
  const char* text;
  bool complete;  // every place filled
};

inline const InputMaskCase kInputMaskCases[] = {
    {"##/##/####", "12252024", "12/25/2024", "12/25/2024", true},
    {"##/##/####", "12/25/2024", "12/25/2024", "12/25/2024", true},
    {"##/##/####", "123456789012", "12/34/5678", "12/34/5678", true},  // the rest does not fit
    {"##/##/####", "12", "12/  /    ", "12//", false},
    {"##/##/####", "ab12x3", "12/3 /    ", "12/3/", false},       // letters are dropped
    {"##/##/####", "1/2/2024", "1 /2 /2024", "1/2/2024", false},  // "/" skips past the next one
    {"##/##/####", "+-12", "+-/12/    ", "+-/12/", false},
    {"##/##/####;_", "12", "12/__/____", "12//", false},
    {"(###) ###-####", "5551234567", "(555) 123-4567", "(555) 123-4567", true},
    {"(###) ###-####", "(555) 123-4567", "(555) 123-4567", "(555) 123-4567", true},
    {"(###) ###-####", "555.867.5309", "(555) 867-5309", "(555) 867-5309", true},
    {"(###) ###-####", "555", "(555)    -    ", "(555) -", false},
    {"99/99/9999", "12 25", "12/25/    ", "12/25/", false},
    {">AAA-999", "abc123", "ABC-123", "ABC-123", true},
    {"<AA\\-99", "XY12", "xy-12", "xy-12", true},
    {"00/00", "1a2", "12/  ", "12/", false},
};
